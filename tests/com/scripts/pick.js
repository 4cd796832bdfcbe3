// A pick request and its result, delivered to the pick-result handler
// while the script pumps its connection.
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
client.onPickResultListener = function (xml) { seen.push(xml); };
client.connect();
client.sendPickRequestTag("logo");
while (seen.length == 0) {
  if (!processor.waitEvent()) break;
  processor.process();
}
expect(seen.join(","), "<pick node='logo'/>", "the pick result");
client.disconnect();
if (failures == 0) WScript.Echo("pick.js ok");
