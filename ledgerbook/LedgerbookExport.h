/*
 * Keeps marked classes and functions visible outside their shared library, even when symbols are
 * hidden by default.
 */
#pragma once

#define LEDGERBOOK_EXPORT __attribute__((visibility("default")))
