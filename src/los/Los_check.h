// One point-to-point line-of-sight check without its window: the two end lists ("Surface Level"
// and the units standing at each end), the two evaluations, and the verdict with its two report
// lines. The line-of-sight window shows what these give.
#pragma once

#include "platform/Graphics.h"

#include <QString>

#include <cstdint>
#include <vector>

// One entry of an end list.
struct loc_unit_entry_struct {
    std::int32_t unit = -1;          // game object; -1 "Surface Level"
    std::int32_t slot = -1;          // always -1
    std::int32_t entryHeight = 1;    // the unit's height when the entry was made (not read back)
    QString name;                    // shown after "Spotter: " / "Target: "
    std::uint8_t marked = 0;
    std::int32_t extraA = 0;
    std::int32_t extraB = 0;
};

// Appends the unit's entry; -1 (nothing appended) for an index outside GameObjects, else the new
// entry's index.
int AddLosUnitEntry(std::vector<loc_unit_entry_struct>& list, int object);
// "Surface Level", then every unit (kind 1) of the location's HexObjects list in that order that
// the viewer may see. A location off the map, or one HexObjects has no list for (no game yet),
// gives "Surface Level" alone.
void FillLosEndList(int location, std::vector<loc_unit_entry_struct>& list);
// The selection a new check starts with: the first unit when there is one, else "Surface Level".
int FirstLosEntry(const std::vector<loc_unit_entry_struct>& list);

// Before a check: the engine options of the window (35, 70, 25; the range setting kept) and the
// location table rebuilt from the map as it is now.
void PrepareLosCheck();

// The ends of a check: each end's location and height come from the selected unit's own record
// ("Surface Level", or an entry naming no object, gives the clicked location and height 0).
struct los_check_ends_struct {
    std::int32_t spotLoc = -1;
    std::int32_t spotHeight = 0;
    std::int32_t tgtLoc = -1;
    std::int32_t tgtHeight = 0;
};
los_check_ends_struct LosCheckEnds(int spotLoc, const std::vector<loc_unit_entry_struct>& spotList, int spotIndex,
                                   int tgtLoc, const std::vector<loc_unit_entry_struct>& tgtList, int tgtIndex);

// Inbound (target towards spotter) then outbound; LosResult keeps the outbound evaluation.
// Without a selection in both lists nothing is evaluated: the outbound value is LosResult's
// obstruction from before and the inbound value -100 (not checked). True when evaluated.
bool RunLosCheck(int spotLoc, const std::vector<loc_unit_entry_struct>& spotList, int spotIndex, int tgtLoc,
                 const std::vector<loc_unit_entry_struct>& tgtList, int tgtIndex, double& outbound,
                 double& inbound);

// The verdict and the two coloured report lines of a check.
struct los_report_struct {
    QString caption;                 // the window's caption
    QString outboundText;
    TColor outboundColour = 0;
    QString inboundText;
    TColor inboundColour = 0;
};
// From the two values and the failure bits of the outbound evaluation (obstruction: its integer
// result, shown when no bit is set).
los_report_struct LosReport(double outbound, double inbound, std::uint8_t flags, std::int32_t obstruction);
