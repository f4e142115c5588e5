// Opens COUNT idle /events streams to the service and holds them until
// killed; prints "open N" once all are up. Used by the service benchmark.
import http from "node:http";

const [url, token, countText] = process.argv.slice(2);
const count = Number(countText);
const agent = new http.Agent({ keepAlive: false, maxSockets: Infinity });
let open = 0;

for (let index = 0; index < count; index++) {
  const request = http.get(
    url,
    { agent, headers: { Authorization: `Bearer ${token}` } },
    (response) => {
      if (response.statusCode !== 200) {
        console.error(`stream ${index}: HTTP ${response.statusCode}`);
        process.exit(1);
      }
      response.resume();
      if (++open === count) console.log(`open ${open}`);
    },
  );
  request.on("error", (error) => {
    console.error(`stream ${index}: ${error.message}`);
    process.exit(1);
  });
}
setInterval(() => {}, 1 << 30);
