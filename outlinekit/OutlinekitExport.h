/*
 * Makes marked symbols visible outside the library, even under hidden default visibility.
 */
#pragma once

#define OUTLINEKIT_EXPORT __attribute__((visibility("default")))
