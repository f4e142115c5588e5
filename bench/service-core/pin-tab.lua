-- wrk script: pins the tab TAB_ID again and again with the token in TOKEN;
-- each pin sends a tab event to the streams of the tab's business.
wrk.method = "PUT"
wrk.path = "/tabs/" .. os.getenv("TAB_ID")
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Authorization"] = "Bearer " .. os.getenv("TOKEN")
wrk.body = '{"pinned":true}'
