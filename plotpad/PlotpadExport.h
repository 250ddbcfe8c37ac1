/*
 * PLOTPAD_EXPORT keeps a symbol visible outside its library, even where hidden is the default.
 */
#pragma once

#define PLOTPAD_EXPORT __attribute__((visibility("default")))
