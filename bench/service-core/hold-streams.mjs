// Opens COUNT idle /events streams to the service and holds them until
// killed; prints "open N" once all are up. Used by the service benchmark.
// One sign-in keeps at most five streams, so every five streams sign in anew.
import http from "node:http";

const [base, username, password, countText] = process.argv.slice(2);
const count = Number(countText);
const streamsPerSignIn = 5;
const agent = new http.Agent({ keepAlive: false, maxSockets: Infinity });
let open = 0;

async function signIn() {
  const answer = await fetch(`${base}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ username, password }),
  });
  if (!answer.ok) throw new Error(`sign-in: HTTP ${answer.status}`);
  return (await answer.json()).access_token;
}

let token = "";
for (let index = 0; index < count; index++) {
  if (index % streamsPerSignIn === 0) token = await signIn();
  const request = http.get(
    `${base}/events`,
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
