// The query value bar_id of a report: absent or empty means every bar; the
// ids of the business's default bar (see stored_bar_id) mean the records that
// carry no bar id; any other id must be a bar of the business.
#pragma once

#include <optional>
#include <string>

#include "api/call.h"

namespace tapro {

class BarFilter {
 public:
  // Throws a 400 naming bar_id when it names no bar of the caller's business.
  static BarFilter of(Call& call);

  // The SQL condition " AND <column> ..." for the chosen bar, binding its
  // value into `params`; empty for every bar.
  std::string condition(std::string_view column, Params& params) const;

 private:
  bool every_bar_ = true;
  std::optional<std::string> bar_id_;  // nothing: the default bar
};

}  // namespace tapro
