/*
 * Marks symbols to stay visible outside their shared library.
 */
#pragma once

#define FORMWELL_EXPORT __attribute__((visibility("default")))
