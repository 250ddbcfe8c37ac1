/*
 * Defines the attribute that keeps marked symbols visible outside their shared library.
 */
#pragma once

#define RENEWER_EXPORT __attribute__((visibility("default")))
