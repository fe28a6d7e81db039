// A server on loopback that answers every request 404 and keeps the paths asked for, so a
// test can show what a document tried to fetch. Call it inside a describe: it starts before
// the suite's tests and stops after them.
import http from 'node:http';
import { after, before } from 'node:test';

export function requestRecorder() {
  const requests = [];
  const server = http.createServer((req, res) => {
    requests.push(req.url);
    res.writeHead(404).end();
  });
  before(() => new Promise((resolve) => server.listen(0, '127.0.0.1', resolve)));
  after(() => server.close());
  return {
    requests,
    origin: () => `http://127.0.0.1:${server.address().port}`,
  };
}
