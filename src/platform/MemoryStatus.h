// Memory status of the machine (from sysinfo).
#pragma once

#include <QtGlobal>

struct MemoryStatusInfo {
    quint64 totalPhys = 0;     // bytes of RAM
    quint64 availPhys = 0;     // bytes of RAM free (free + buffers)
    quint64 totalVirtual = 0;  // RAM + swap
    quint64 availVirtual = 0;  // free RAM + free swap
    quint64 totalPageFile = 0; // bytes of swap
    quint64 availPageFile = 0; // bytes of swap free
    int memoryLoad = 0;        // percent of RAM in use, 0..100
};

MemoryStatusInfo GetMemoryStatus();
