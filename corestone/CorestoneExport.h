/*
 * Marks symbols that stay visible outside their shared library, even when the build hides symbols
 * by default.
 */
#pragma once

#define CORESTONE_EXPORT __attribute__((visibility("default")))
