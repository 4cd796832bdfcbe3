// Server events in JScript, pumped with the asynchronous processor:
// command callbacks to every handler (then replaced and cleared), a server
// message, zone state and zone interest, and a disconnect by the script,
// which calls no handler.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}
var seen = [];
function contains(text) {
  for (var i = 0; i < seen.length; i++) if (seen[i] == text) return true;
  return false;
}
function pumpUntil(text) {
  while (!contains(text)) {
    if (!processor.waitEvent()) break;
    processor.process();
  }
}

var tm = WScript.CreateObject("QVVm6.TitleManager");
var client = tm.getClient();
var processor = client.createAsyncProcessor();
expect(client.createAsyncProcessor() == processor, true, "one processor per client");
tm.addCommandCallbackListener(function (id) { seen.push("first " + id); });
tm.addCommandCallbackListener(function (id) { seen.push("second " + id); });
client.onMessageListener = function (text) { seen.push("message " + text); };
client.onDisconnectListener = function () { seen.push("disconnect"); };
client.connect();

var title = tm.createTitle("Z");
var first = title.commandCallback();
pumpUntil("second " + first);
pumpUntil("message Welcome");
expect(seen.join(","), "first " + first + ",second " + first + ",message Welcome", "both handlers, then the message");

tm.onCommandCallback = function (id) { seen.push("only " + id); };
var second = title.commandCallback();
pumpUntil("only " + second);
expect(contains("first " + second), false, "the put replaced the handlers");

tm.onCommandCallback = null;
client.onMessageListener = null;
var third = title.commandCallback();
// A reply wait dispatches what arrives before the reply: the callback finds no handler.
expect(client.getZoneState("Z"), 1, "zone Z is on");
expect(client.getZoneState("Off"), 0, "zone Off is off");
expect(contains("only " + third), false, "a null put cleared the handlers");

client.setZoneState("Z", 0);
title.enableZoneNotification();
title.enableZoneNotification();
var other = tm.createTitleInChannel("Z", 2);
other.enableZoneNotification();
expect(client.getServerVersion(), "2296", "server version");

client.disconnect();
expect(contains("disconnect"), false, "a disconnect by the script calls no handler");
if (failures == 0) WScript.Echo("events.js ok");
