/*
 * Keeps marked symbols exported even when the build hides the rest.
 */
#pragma once

#define TRAITBOARD_EXPORT __attribute__((visibility("default")))
