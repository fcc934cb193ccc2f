/*
 * Holds the main window's layout tables: the control places pulled in from the included list, the
 * hover buttons and the page buttons. The accessors hand each whole table out as a span, and
 * PlaceOf looks up one control by its id.
 */
#include "app/main_window/main_window_layout.h"

#include "app/main_window/main_page.h"

namespace halvard {

namespace {

constexpr ControlPlace kPlaces[] = {
#include "main_layout.inc"
};

constexpr ControlSpec kHoverButtons[] = {
    {kPgYes, 446, 39},           {kPgHide, 110, 4},           {kPgApply, 118, 8},          {kPgCancel, 119, 9},
    {kPgOk, 120, 10},            {kPgProfileButton, 597, 20}, {kPgReset, 134, 5},          {kPgRegistration, 135, 6},
    {kPgHelp, 136, 7},           {kPgNormal, 183, -1},        {kPgBattle, 184, -1},        {kPgMacroFunction, 139, 41},
    {kPgSingleFunction, 140, 42}, {kPgDefaultFunction, 141, 43}, {kPgApplication, 142, 44}, {kPgVideoAir, 598, 45},
    {kPgVideo3d, 599, 46},
};

constexpr ControlSpec kPageButtons[] = {
    {kPgAdvanced, 600, 12}, {kPgLed, 606, 13}, {kPgMacroEditor, 603, 11}, {kPgProfiles, 609, 14}};

}  // namespace

// Linear search in table order. If an id appears twice, the first place wins; an id with no place
// gives nullptr.
const ControlPlace* PlaceOf(int id) {
  for (const auto& p : kPlaces)
    if (p.id == id) return &p;
  return nullptr;
}

std::span<const ControlPlace> MainWindowPlaces() { return kPlaces; }
std::span<const ControlSpec> HoverButtonSpecs() { return kHoverButtons; }
std::span<const ControlSpec> PageButtonSpecs() { return kPageButtons; }

}  // namespace halvard
