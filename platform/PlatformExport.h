/*
 * Marks platform symbols as visible outside their shared library.
 */
#pragma once

#define PLATFORM_EXPORT __attribute__((visibility("default")))
