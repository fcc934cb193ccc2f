// halvardctl's way to the real mouse on Linux: the hidapi backend, what a failed open of a node
// means for the user, and the mouse's event interface for `watch`.
#pragma once

#include "cli/ctl.h"
#include "device/hid_seam_linux.h"

namespace halvard::ctl {

void UseHidraw(CtlSystem& system, HidapiHid& hid);

}  // namespace halvard::ctl
