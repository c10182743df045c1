// The line-of-sight engine: the per-location table flattened from the map's layers, location
// references and grid stepping, the sampled ray between two location centres with its ground
// heights, and the obstruction result from the terrain effects chart.
//
// Line-of-sight coordinates (LOS units): one location is Z = MapData.LosZoomPercent units wide,
// x grows to the right and y down the screen. Angles are degrees counter-clockwise from east.
//
// The engine shows nothing and pumps no events: an evaluation runs to its end and leaves
// everything it found, heights included, in the result record.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// ---- location references and the location table ---------------------------------------------

struct LosHexRef {
    std::uint8_t valid = 0;      // the location lies on the map
    std::int32_t index = 0;      // row * columns + column; the location count after stepping off
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// Fills HexRecords (one record per location, with its item lists), LegacyHexLines and
// LegacyHexSides from the layers in slot order (hidden layers too), in one walk by location.
// Always true; the caller stores it in MapData.LosTableBuilt.
bool BuildLosHexTable();
// Rebuilds the item lists of every record (third and further symbols from LegacyHexAttributes,
// lines, sides) from the legacy lists, each walked once; LegacyHexAttributes is empty afterwards.
void IndexLosHexTable();

LosHexRef HexFromIndex(std::int32_t index);
LosHexRef HexFromXY(std::int32_t column, std::int32_t row);
bool IsHexRefValid(const LosHexRef& ref);
// One location in a keypad direction for the map's grid kind; unchanged for a direction the
// grid kind lacks.
void StepHex(std::int32_t& column, std::int32_t& row, int direction);
LosHexRef NeighbourHex(const LosHexRef& ref, int direction);
double OppositeAngle(double angle);

// ---- the ray --------------------------------------------------------------------------------

struct lospath_struct {
    LosHexRef loc;
    float ground_elev = 0;
    float los_elev = 0;
    float block_pts = 0;
    float object_pts = 0;
    float range_pts = 0;
    float reserved = 0;
    QString codes_text;          // terrain and hexside codes met at the sample
    QString pcts_text;           // codes passed through unblocked (left empty)
    float block_weighted = 0;
    float object_weighted = 0;
    std::int32_t top_height = 0;
    float x = 0;
    float y = 0;
    float in_loc_len = 0;        // length of ray credited to this sample inside its location
    std::int32_t dist = 0;       // distance from the spotter's centre (behind it: distance behind)
    float cum_block = 0;
    float cum_object = 0;
    float cum_range = 0;
};

struct los_type_struct {
    std::vector<lospath_struct> path;   // the samples; only the first sample_count are in use
    LosHexRef spot;
    LosHexRef tgt;
    std::int32_t spot_elev_agl = 0;
    std::int32_t tgt_elev_agl = 0;
    float spot_end_pct = 0;
    float tgt_end_pct = 0;
    std::int32_t los_zoom = 0;
    std::int32_t range = 0;
    std::int32_t validity = 0;          // 1 spotter location invalid, 2 target location invalid
    std::int32_t obstruction = 0;       // 0 .. 100
    std::uint8_t flags = 0;             // 2 hits the ground, 16 the sum reached 100
    std::uint8_t complete = 0;
    std::int32_t spot_sample = 0;
    std::int32_t tgt_sample = 0;
    std::int32_t sample_count = 0;
    float spacing = 0;
    float step_dx = 0;
    float step_dy = 0;
    float slope = 0;
    float bearing = 0;                  // radians
    float back_bearing = 0;             // radians
    // Eye elevations (ground + height) of both ends, for the report.
    std::int32_t spot_elev_abs = 0;
    std::int32_t tgt_elev_abs = 0;
    // Samples from here to the end of path hold the reset state.
    std::int32_t clean_from = 0;
};

// What CastLosRay lays out.
struct LosRayLayout {
    std::int32_t spot_sample = 0;
    std::int32_t tgt_sample = 0;
    std::int32_t sample_count = 0;
    float step_dx = 0;
    float step_dy = 0;
    float bearing = 0;          // radians
    float back_bearing = 0;     // radians
    float distance = 0;
    float spacing = 0;
};

// Lays out and samples the ray between the two centres. False, with nothing written, when no
// layout exists: Z or the step not above 0, a ray of length 0, or a pad count that leaves no
// room under the 10,000-sample limit.
bool CastLosRay(const LosHexRef& spot, const LosHexRef& tgt, float step, int padCount, int z,
                bool curvature, los_type_struct& rec, LosRayLayout& layout);
void HexCentreLos(const LosHexRef& ref, float& x, float& y);
void HexCentreLosInt(const LosHexRef& ref, std::int32_t& x, std::int32_t& y);
LosHexRef PointToHex(float x, float y);
LosHexRef RefineHexForPoint(float x, float y, const LosHexRef& ref);
float BearingDegrees(float x1, float y1, float x2, float y2);
void PolarOffset(float x, float y, float angleDegrees, float distance, float& px, float& py);
// Samples 0 .. count - 1: lengths and heights 0, location index = the location count.
void ResetLosSamples(std::vector<lospath_struct>& samples, int count);
// Samples first .. last (stepping by +1 or -1) along the direction from the spotter's centre.
void ExtendLosSamples(los_type_struct& rec, int first, int last, float directionDegrees,
                      std::int32_t sx, std::int32_t sy, float spacing, bool curvature);
void ComputeSampleHexLengths(los_type_struct& rec, int count, float spacing, float bearingDegrees);
void SplitSampleAtHexEdge(los_type_struct& rec, int i, int count, float spacing, float bearingDegrees);
// Distance along the ray from the point to where it leaves the box.
float BoxExitIntercept(float left, float top, float right, float bottom, float px, float py,
                       float bearingDegrees);
// Samples from first to the end of the array name no location: not valid, index = the location
// count, column and row -1, point (0, 0). Only samples written since the last reset are touched.
void ResetSampleRange(int first, los_type_struct& rec);

// ---- ground ---------------------------------------------------------------------------------

std::int32_t GetEyeElevation(const LosHexRef& ref, std::int32_t heightAboveGround);
void SampleGroundElevation(std::vector<lospath_struct>& samples, int i, bool curvature);
std::int32_t EarthCurvatureDrop(std::int32_t elevation, double distance);

// ---- evaluation -----------------------------------------------------------------------------

struct los_options_struct {
    float range_setting = 0;        // divisor of the range points; below 1: none
    std::int32_t spot_end_pct = 35;
    std::int32_t tgt_end_pct = 70;
    std::int32_t step_pct = 25;     // sample step in percent of a location width
    std::array<std::int32_t, 11> spare{};
};

extern los_type_struct LosResult;
extern los_options_struct LosOptions;

// Empties LosResult and gives LosOptions its start values.
void ResetLosRoutinesGlobals();

// Integer obstruction percentage 0 .. 100 into LosResult; heights below 1 become 1. 100 (a
// refused check: complete 0, sample_count 0) when no map is open.
std::int32_t ComputeLos(std::int32_t spotIndex, std::int32_t spotHeight, std::int32_t tgtIndex,
                        std::int32_t tgtHeight, bool stopEarly);
float RunLos(const LosHexRef& spot, const LosHexRef& tgt, std::int32_t spotHeight,
             std::int32_t tgtHeight, bool stopEarly, los_options_struct options, los_type_struct& rec);
float LosBetweenHexes(const LosHexRef& spot, const LosHexRef& tgt, float step, std::int32_t z,
                      float padDistance, std::int32_t spotHeight, std::int32_t tgtHeight,
                      float spotPct, float tgtPct, std::int32_t rangeSetting, bool stopEarly,
                      los_type_struct& rec);
bool BuildLosLine(std::vector<lospath_struct>& samples, int spotSample, std::int32_t spotHeight,
                  int tgtSample, std::int32_t tgtHeight, int count, bool stopEarly, float& slope);
float EvaluateLosSamples(std::vector<lospath_struct>& samples, int count, std::int32_t rangeSetting,
                         int spotSample, int tgtSample, std::int32_t range, float spotPct,
                         float tgtPct, const LosHexRef& spot, const LosHexRef& tgt, bool stopEarly,
                         std::uint8_t& complete);
float GetSampleTerrainPoints(std::int32_t index, std::int32_t hag, float length,
                             std::vector<std::int32_t>& codes, std::vector<std::int32_t>& pcts,
                             std::int32_t& topHeight);
float GetHexsidePoints(const LosHexRef& a, const LosHexRef& b, float crossingHeight, float length,
                       std::vector<std::int32_t>& codes);
int GetHexLosTerrains(const LosHexRef& ref, bool includeLineTypes, std::vector<std::int32_t>& codes,
                      std::vector<std::int32_t>& pcts);
int GetHexsideCodes(const LosHexRef& a, const LosHexRef& b, int direction,
                    std::vector<std::int32_t>& codes, std::vector<std::int32_t>& pcts);
float GetRangePoints(float lineElevation, float length, std::int32_t rangeSetting);
std::int32_t GetTecBlockingPoints(std::int32_t code, bool lineType, bool& flag, std::int32_t& pct);
std::int32_t TecBlockingPoints(std::int32_t code, bool lineType);
float ScaleTerrainPoints(float points, bool lineType, float length);
std::vector<std::int32_t> ParseIntList(const QString& text);
void MergeIntListText(QString& target, const QString& text);
// Removes 0x8000 (isHexside true) or else 0x4000 from the code; true when a flag was removed.
bool DecodeTerrainCode(std::int32_t& code, bool& isHexside);
// kind 0 terrain symbol, 1 line type; "UnKnown Terrain" outside the set or the types.
QString TerrainName(std::int32_t index, int kind);
void GetLosLocationExtras(const LosHexRef& ref, std::array<std::int32_t, 7>& extras);
