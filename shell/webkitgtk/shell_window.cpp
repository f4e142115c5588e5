#include "http/address_origin.h"
#include "webkitgtk/platform.h"

namespace tapro::shell {
namespace {

GdkPixbuf* icon_from_png(const std::string& png) {
  const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  if (!gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png.data()),
                               png.size(), nullptr) ||
      !gdk_pixbuf_loader_close(loader.get(), nullptr)) {
    return nullptr;
  }
  GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return icon ? GDK_PIXBUF(g_object_ref(icon)) : nullptr;
}

bool is_own_page(const WebViewHost::Platform& platform, const char* address) {
  return origin_of(address ? address : "") == platform.page_origin;
}

// Links to other origins (out of the public pages, say) open in the user's
// browser, so the shell's windows keep showing its own pages; the command
// bridge refuses calls whenever the main window shows another origin anyway.
void open_in_browser(GtkWidget* window, const char* address) {
  gtk_show_uri_on_window(GTK_WINDOW(window), address, GDK_CURRENT_TIME, nullptr);
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  const auto& platform = *static_cast<WebViewHost::Platform*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // Only clicked links: frames of a page load other origins as they please.
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
    return FALSE;
  }
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (is_own_page(platform, address) || g_str_has_prefix(address, "about:")) return FALSE;
  open_in_browser(gtk_widget_get_toplevel(GTK_WIDGET(view)), address);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void show_new_window(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GdkRectangle geometry{0, 0, 0, 0};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(window), geometry.width > 0 ? geometry.width : 800,
                              geometry.height > 0 ? geometry.height : 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
}

// window.open(): a real window (barcode label sheets print from one), sharing
// the opener's web process so the opener can write into it.
GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  auto& platform = *static_cast<WebViewHost::Platform*>(data);
  const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (address && *address && !is_own_page(platform, address) &&
      !g_str_has_prefix(address, "about:")) {
    open_in_browser(platform.main_window, address);
    return nullptr;
  }
  GtkWidget* opened = webkit_web_view_new_with_related_view(view);
  g_signal_connect(opened, "ready-to-show", G_CALLBACK(show_new_window), nullptr);
  g_signal_connect(opened, "decide-policy", G_CALLBACK(on_decide_policy), &platform);
  return opened;
}

// The POS page's barcode scanner reads the camera. Only the shell's own
// pages get it, and only a camera: a request that also wants a microphone,
// or comes from another origin, is refused.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                               gpointer data) {
  const auto& platform = *static_cast<WebViewHost::Platform*>(data);
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  if (is_own_page(platform, webkit_web_view_get_uri(view)) &&
      webkit_user_media_permission_is_for_video_device(media) &&
      !webkit_user_media_permission_is_for_audio_device(media)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace

void open_main_window(WebViewHost::Platform& platform) {
  const WindowDescription& description = platform.context->main_window;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), description.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), description.width, description.height);
  gtk_window_set_resizable(GTK_WINDOW(window), description.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), description.decorated);
  if (GdkPixbuf* icon = icon_from_png(description.icon_png)) {
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }
  // Closing the main window ends the application.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                            platform.web_context.get(), "user-content-manager",
                                            platform.content_manager.get(), nullptr));
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &platform);
  g_signal_connect(view, "create", G_CALLBACK(on_create), &platform);
  webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(view), TRUE);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), &platform);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  platform.main_window = window;
  platform.main_view = view;
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  webkit_web_view_load_uri(view, description.page_address.c_str());
}

}  // namespace tapro::shell
