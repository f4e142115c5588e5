// The query value bar_id of the lists and reports that can show one bar:
// absent or empty means every bar; a reserved id (see bar_ids.h) means the
// default bar; any other id must be a bar of the caller's business.
#pragma once

#include <optional>
#include <string>

#include "api/call.h"

namespace tapro {

class BarFilter {
 public:
  // Throws a 400 "Field bar_id names no bar of this business" for any other id.
  static BarFilter of(Call& call);

  // The SQL condition " AND <column> ..." for the chosen bar, binding its
  // values into `params`; empty for every bar. The default bar's records are
  // those stored without a bar id, and also those that keep the reserved id
  // the client sent (activity-log entries keep the client's bar id as given).
  std::string condition(std::string_view column, Params& params) const;

 private:
  bool every_bar_ = true;
  std::optional<std::string> bar_id_;  // nothing: the default bar
};

}  // namespace tapro
