/*
 * Exports a class or function from its shared library, even when symbols are hidden by default.
 */
#pragma once

#define IRONCAT_EXPORT __attribute__((visibility("default")))
