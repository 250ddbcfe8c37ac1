/*
 * Supplies the macro that keeps a library symbol visible to other modules.
 */
#pragma once

#define TALLYSHEET_EXPORT __attribute__((visibility("default")))
