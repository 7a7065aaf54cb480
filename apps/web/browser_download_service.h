#pragma once
// The browser's download service: pictures fetched with the page's fetch (so a picture
// from another origin needs that server's CORS headers, as the browser enforces), under
// the same rules as the desktop's (http and https only, also after redirects; the size
// cap and the total time cap), then decoded by the engine's picture rules (the size is
// read from the header and refused above the pixel cap before anything is decoded). The
// page has no threads for the game: a transfer runs in the browser and finishes its job
// from the page's event loop, between two frames.
#include <memory>

#include "engine/net/net.h"

std::shared_ptr<lumo::DownloadService> CreateBrowserDownloadService(lumo::FetchLimits fetch = {},
                                                                    lumo::PictureLimits pictures = {});
