/*
 * Builds the two end lists of a point-to-point line-of-sight check, turns the selected entries
 * into each end's location and height, evaluates the line both ways through ComputeLos and turns
 * the results into a caption and two coloured report lines. PrepareLosCheck has to run before
 * RunLosCheck, since it sets the engine options and rebuilds the location table that the
 * evaluations read. RunLosCheck evaluates outbound last, so LosResult holds the spotter-to-target
 * line, and LosReport is then fed that line's flags and obstruction.
 */
#include "los/Los_check.h"

#include "core/Gen_colors.h"
#include "core/Layer_store.h"
#include "core/Reset_all.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_visibility.h"
#include "los/Jex_losroutines.h"
#include "state/View_state.h"

namespace {

// True for an index that GameObjects holds; every read of GameObjects in this file is guarded by
// it, directly or through SelectedUnit.
bool InObjects(int object)
{
    return object >= 0 && object < static_cast<int>(GameObjects.size());
}

// The unit of the selected entry, or -1.
int SelectedUnit(const std::vector<loc_unit_entry_struct>& list, int index)
{
    // An index outside the list, or an entry whose unit is -1 ("Surface Level") or outside
    // GameObjects, gives -1, so callers keep the clicked location and height 0.
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    const int unit = list[static_cast<std::size_t>(index)].unit;
    return InObjects(unit) ? unit : -1;
}

// Report colours: red for a blocked line, green under 85% blocked, yellow from 85% up to under
// 100%, silver for an inbound line that was not evaluated.
const TColor ReportRed = RGBToColor(255, 100, 100);
const TColor ReportGreen = RGBToColor(100, 255, 100);
const TColor ReportYellow = RGBToColor(255, 255, 100);
const TColor ReportSilver = RGBToColor(192, 192, 192);

QString FailureText(std::uint8_t flags)
{
    static const char* const texts[] = {" Past Max Range.", " Hits Ground.", " Over Horizon.", " Range Block >100%.",
                                        " Block Pts >100%.", " Past Max Tunnel Range.",
                                        " Tunnels not connected/straight."};
    // Only the lowest set bit is named: flags 6 (bits 1 and 2) give " Hits Ground." alone; with
    // none of the seven bits set the text is empty.
    for (int bit = 0; bit < 7; ++bit)
        if (flags & (1u << bit)) return QLatin1String(texts[bit]);
    return QString();
}

}  // namespace

int AddLosUnitEntry(std::vector<loc_unit_entry_struct>& list, int object)
{
    if (!InObjects(object)) return -1;
    // The height is read from the object record now; later changes to the unit do not reach
    // entryHeight.
    loc_unit_entry_struct e;
    e.unit = object;
    e.entryHeight = GameObjects[static_cast<std::size_t>(object)].height;
    e.name = GetObjectDescription(object, false, false);
    e.extraB = -1;
    list.push_back(e);
    return static_cast<int>(list.size()) - 1;
}

void FillLosEndList(int location, std::vector<loc_unit_entry_struct>& list)
{
    // Cleared first, so entry 0 is always "Surface Level" (unit -1), even when the location turns
    // out invalid.
    list.clear();
    loc_unit_entry_struct surface;
    surface.name = QStringLiteral("Surface Level");
    list.push_back(surface);
    const LosHexRef ref = HexFromIndex(location);
    // Both the reference check and the reference's own valid flag must pass; either failure leaves
    // "Surface Level" alone.
    if (!IsHexRefValid(ref) || !ref.valid) return;
    // HexObjects may hold fewer lists than the map has hexes, so the index is bounded against it
    // separately.
    if (ref.index < 0 || ref.index >= static_cast<int>(HexObjects.size())) return;
    for (std::int32_t object : HexObjects[static_cast<std::size_t>(ref.index)]) {
        // Only objects of kind ObjectUnit are listed; other pieces in the hex are skipped.
        if (!InObjects(object) || GameObjects[static_cast<std::size_t>(object)].kind != ObjectUnit) continue;
        // Hidden pieces stay hidden: neither their names nor their heights reach the window.
        if (GetObjectVisibilityToViewer(object) == 0) continue;
        AddLosUnitEntry(list, object);
    }
}

int FirstLosEntry(const std::vector<loc_unit_entry_struct>& list)
{
    // With "Surface Level" plus at least one unit, index 1 (the first unit) is picked; a list of
    // "Surface Level" alone, or an empty list, gives 0.
    return list.size() >= 2 ? 1 : 0;
}

void PrepareLosCheck()
{
    // Only these three options are overwritten on each check; the other fields of LosOptions keep
    // their values.
    LosOptions.spot_end_pct = 35;
    LosOptions.tgt_end_pct = 70;
    LosOptions.step_pct = 25;
    // Rebuilt for every check, so that edits made since the last one are seen.
    ClearMapLinkData();
    // Records 1 when the table build succeeded, 0 otherwise.
    MapData.LosTableBuilt = BuildLosHexTable() ? 1 : 0;
}

los_check_ends_struct LosCheckEnds(int spotLoc, const std::vector<loc_unit_entry_struct>& spotList, int spotIndex,
                                   int tgtLoc, const std::vector<loc_unit_entry_struct>& tgtList, int tgtIndex)
{
    los_check_ends_struct ends;
    ends.spotLoc = spotLoc;
    ends.tgtLoc = tgtLoc;
    // A selected unit replaces both the clicked location and height 0 with its own record, so an
    // end can lie elsewhere than the clicked hex.
    if (const int u = SelectedUnit(spotList, spotIndex); u >= 0) {
        ends.spotLoc = GameObjects[static_cast<std::size_t>(u)].location;
        ends.spotHeight = GameObjects[static_cast<std::size_t>(u)].height;
    }
    if (const int u = SelectedUnit(tgtList, tgtIndex); u >= 0) {
        ends.tgtLoc = GameObjects[static_cast<std::size_t>(u)].location;
        ends.tgtHeight = GameObjects[static_cast<std::size_t>(u)].height;
    }
    return ends;
}

bool RunLosCheck(int spotLoc, const std::vector<loc_unit_entry_struct>& spotList, int spotIndex, int tgtLoc,
                 const std::vector<loc_unit_entry_struct>& tgtList, int tgtIndex, double& outbound,
                 double& inbound)
{
    // -100 is the not-checked marker that LosReport turns silver (anything below -1).
    inbound = -100;
    // An empty list or a negative index skips both evaluations; outbound then repeats the
    // obstruction of the previous LosResult.
    if (spotList.empty() || tgtList.empty() || spotIndex < 0 || tgtIndex < 0) {
        outbound = LosResult.obstruction;
        return false;
    }
    const los_check_ends_struct e = LosCheckEnds(spotLoc, spotList, spotIndex, tgtLoc, tgtList, tgtIndex);
    // Inbound goes first so that the outbound evaluation is the last to write LosResult, which the
    // chart and the report read afterwards.
    inbound = ComputeLos(e.tgtLoc, e.tgtHeight, e.spotLoc, e.spotHeight, false);
    outbound = ComputeLos(e.spotLoc, e.spotHeight, e.tgtLoc, e.tgtHeight, false);
    return true;
}

los_report_struct LosReport(double outbound, double inbound, std::uint8_t flags, std::int32_t obstruction)
{
    los_report_struct r;
    QString verdict;
    // For example, outbound 90 with no flags gives "MARGINAL.", outbound 40 gives "OK.  ", and
    // outbound -1 or any set bit gives "FAILED.  ".
    if (outbound == -1 || outbound >= 100 || flags != 0) verdict = QStringLiteral("FAILED.  ");
    else if (outbound < 85) verdict = QStringLiteral("OK.  ");
    else verdict = QStringLiteral("MARGINAL.");
    // Without failure bits the integer obstruction is shown, e.g. "37% Blocked "; otherwise the
    // text of the lowest failure bit replaces it.
    const QString detail = flags == 0 ? QString::number(obstruction) + QStringLiteral("% Blocked ") : FailureText(flags);
    r.caption = QStringLiteral(" LOS Results: ") + verdict + QStringLiteral("  ") + detail;

    // Any negative value, not only -1, counts as blocked here; the number in the text is truncated
    // to an int.
    if (outbound < 0 || outbound >= 100 || flags != 0) {
        r.outboundColour = ReportRed;
        r.outboundText = QStringLiteral(" Outbound LOS 100% Blocked! ") + QString::number(static_cast<int>(outbound));
    } else {
        r.outboundColour = outbound < 85 ? ReportGreen : ReportYellow;
        r.outboundText = QStringLiteral(" Outbound LOS OK: ") + QString::number(outbound) + QStringLiteral("% Blocked. ");
    }
    // Only values below -1 (the -100 marker) mean not evaluated; values from -1 up to under 0, and
    // 100 or more, mean blocked.
    if (inbound < -1) {
        r.inboundColour = ReportSilver;
        r.inboundText = QStringLiteral(" Inbound LOS Not Checked.");
    } else if (inbound < 0 || inbound >= 100) {
        r.inboundColour = ReportRed;
        r.inboundText = QStringLiteral(" Inbound LOS 100% Blocked! ");
    } else {
        r.inboundColour = inbound < 85 ? ReportGreen : ReportYellow;
        r.inboundText = QStringLiteral(" Inbound LOS OK: ") + QString::number(inbound) + QStringLiteral("% Blocked. ");
    }
    return r;
}
