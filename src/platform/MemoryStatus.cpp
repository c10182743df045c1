/*
 * Fills a MemoryStatusInfo from sysinfo, scaling its counts into bytes; if sysinfo fails, every
 * field stays zero.
 */
#include "platform/MemoryStatus.h"

#include <sys/sysinfo.h>

MemoryStatusInfo GetMemoryStatus()
{
    MemoryStatusInfo m;
    struct sysinfo si {};
    if (sysinfo(&si) != 0) return m;
    // A zero mem_unit is taken as 1, so the products below are still bytes.
    const quint64 unit = si.mem_unit ? si.mem_unit : 1;
    m.totalPhys = quint64(si.totalram) * unit;
    m.availPhys = (quint64(si.freeram) + quint64(si.bufferram)) * unit;
    // Free plus buffer RAM is capped at the total so that the unsigned subtraction for memoryLoad
    // cannot wrap.
    if (m.availPhys > m.totalPhys) m.availPhys = m.totalPhys;
    m.totalVirtual = m.totalPhys + quint64(si.totalswap) * unit;
    m.availVirtual = m.availPhys + quint64(si.freeswap) * unit;
    m.totalPageFile = quint64(si.totalswap) * unit;
    m.availPageFile = quint64(si.freeswap) * unit;
    if (m.totalPhys > 0) m.memoryLoad = int((m.totalPhys - m.availPhys) * 100 / m.totalPhys);
    return m;
}
