// vantrel-cli doctor: the network check, its findings written with their fixes.
#pragma once

#include "cli/preparation.h"
#include "cli/request.h"

namespace cli {

ExitStatus RunDoctor(const DoctorRequest& request, const Environment& environment,
                     Reporter& reporter);

}  // namespace cli
