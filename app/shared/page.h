// What the main window and its pages share about a page's run.
#pragma once

namespace halvard {

// How a page ended.
struct PageOutcome {
  int profile;  // the profile the page showed last
  bool ok;      // ended by OK
};

}  // namespace halvard
