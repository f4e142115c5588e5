// The public web host's route table: the site's pages under their short
// addresses, the download endpoint, the site's settings file, and the folders
// published as stored (icons, screenshots, downloads, and the built
// application under app/ that the POS page loads, without its source maps).
// Nothing else of the web folder is published: any other path answers 404.
#pragma once

#include "http/message.h"
#include "web_folder.h"

namespace tapro::site {

Reply serve_public_request(const WebFolder& folder, const Request& request);

}  // namespace tapro::site
