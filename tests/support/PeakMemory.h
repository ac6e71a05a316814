#pragma once

#include <QtGlobal>

#include <functional>

// How much the process's peak resident memory grew while fn ran, in MB (Linux).
qint64 peakMemoryGrowthMb(const std::function<void()> &fn);
