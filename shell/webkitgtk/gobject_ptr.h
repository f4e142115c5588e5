// Ownership of one GObject reference.
#pragma once

#include <glib-object.h>

#include <memory>

namespace tapro::shell {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace tapro::shell
