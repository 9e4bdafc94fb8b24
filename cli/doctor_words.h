// What the network check's findings say to a person: what was found, why it matters, and the fix
// now and in its lasting form; and the whole report as text or JSON.
#pragma once

#include "operations/doctor_findings.h"

#include <string>
#include <vector>

namespace cli {

struct FindingWords {
    std::string what;                  // one line: the subject and what was found
    std::string why;                   // why it matters; empty for an Ok finding
    std::vector<std::string> now;      // commands or steps that mend it at once
    std::vector<std::string> lasting;  // how the mend survives a restart
};

FindingWords WordsFor(const operations::Finding& finding);

const char* VerdictName(operations::Verdict verdict);

std::string DoctorText(const operations::DoctorReport& report);
std::string DoctorJson(const operations::DoctorReport& report);

}  // namespace cli
