// A server whose callback answers do not decode: the script is told of the
// broken connection by its disconnect handler, and nothing crashes or hangs.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}
var seen = [];
var tm = WScript.CreateObject("QVVm6.TitleManager");
var client = tm.getClient();
var processor = client.createAsyncProcessor();
tm.onCommandCallback = function (id) { seen.push("callback " + id); };
client.onDisconnectListener = function () { seen.push("disconnect"); };
client.connect();
var title = tm.createTitle("Z");
title.commandCallback();
while (seen.length == 0) {
  if (!processor.waitEvent()) break;
  processor.process();
}
expect(seen.join(","), "disconnect", "the broken connection is told");
// The connection is closed: nobody knows the zone's state, and the query says so.
var failure = "";
try {
  client.getZoneState("Z");
} catch (e) {
  failure = e.message;
}
expect(failure, "Communication error, Not connected", "no zone state without a connection");
if (failures == 0) WScript.Echo("malformed.js ok");
