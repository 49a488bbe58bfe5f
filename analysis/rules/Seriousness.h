#pragma once
// Classes of findings after Commission Regulation (EU) 2016/403 Annex I as
// amended by (EU) 2022/694 (SI, VSI, MSI), with MI for anything past the
// limit below the SI band, as the common range of infringements in Annex III
// of Directive 2006/22/EC has it. The table is kept here alone; reports quote it.
#include <span>
#include <string_view>

#include "rules/Finding.h"

namespace corvane::analysis {

// One row: for the rule with this limit, the value from which each class
// starts. `below`: the rule asks for at least the limit (rests), and a class
// applies to values under its bound; otherwise to values at or over it. A
// zero bound: the class does not exist for the row.
struct SeriousnessRow {
    Rule rule;
    Time limit;
    bool below;
    Time si, vsi, msi;
    std::string_view basis;  // the provision and what is measured
};
std::span<const SeriousnessRow> SeriousnessTable();

// The class of a finding by its measured value against the limit;
// Unclassified when within the limit or when no row covers the rule.
Seriousness Classify(Rule rule, Time measured, Time limit);

}  // namespace corvane::analysis
