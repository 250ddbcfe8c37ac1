/*
 * Marks classes whose symbols stay visible outside their shared library.
 */
#pragma once

#define STAGEHAND_EXPORT __attribute__((visibility("default")))
