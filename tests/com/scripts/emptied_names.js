// Names that the ANSI code page empties (Greek and Chinese letters, written
// as escapes): every zone name, title name, transaction name and part of a
// node address made only of such characters is refused before anything is
// sent, rather than taking the meaning of an empty name. Empty names keep
// theirs, and a name that keeps a character is sent as before.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}
var greek = "\u0391\u03bb\u03c6\u03b1", otherGreek = "\u0392\u03b7\u03c4\u03b1";
var chinese = "\u6807\u9898";

var tm = WScript.CreateObject("QVVm6.TitleManager");
var client = tm.getClient();
var kept = tm.createTitle();  // the "default" zone
kept.set("", "Visible", true);
var named = tm.createTitle("Named");
named.setTitleName("\u540d" + "N");  // keeps a character
var fresh = tm.createTitle("Fresh");  // never gets a node
var list = tm.createCommandList();
list.set("a", "Count", 1);

var refusals = [
  ["getZoneState", "Zone name", function () { client.getZoneState(greek); }],
  ["getZoneState of another zone", "Zone name", function () { client.getZoneState(otherGreek); }],
  ["setZoneState", "Zone name", function () { client.setZoneState(greek, 1); }],
  ["createTitle", "Zone name", function () { tm.createTitle("\u039d\u03ad\u03b1"); }],
  ["createTitleInChannel", "Zone name", function () { tm.createTitleInChannel(greek, 3); }],
  ["findTitleByZone", "Zone name", function () { tm.findTitleByZone(greek); }],
  ["findTitleByName", "Title name", function () { tm.findTitleByName("\u6c49"); }],
  ["setTitleName", "Title name", function () { fresh.setTitleName("\u540d"); }],
  ["set", "Node address", function () { fresh.set(chinese, "Text", "x"); }],
  ["set below a", "Node address", function () { fresh.set("a/" + chinese, "Text", "x"); }],
  ["deleteNode", "Node address", function () { fresh.deleteNode(chinese); }],
  ["deleteEffect", "Node address", function () { fresh.deleteEffect(chinese + "/a"); }],
  ["preload", "Node address", function () { fresh.preload(chinese); }],
  ["createNode", "Node address", function () { fresh.createNode("Group", "a/" + chinese); }],
  ["createEffect", "Node address", function () { fresh.createEffect("Blur", chinese); }],
  ["loadScene", "Node address", function () { fresh.loadScene("Scene1", chinese); }],
  ["copyNode from", "Node address", function () { fresh.copyNode(chinese, "copy"); }],
  ["copyNode to", "Node address", function () { fresh.copyNode("a", chinese); }],
  ["animate", "Node address", function () { fresh.animate("Spin", chinese); }],
  ["stopAnimation", "Node address", function () { fresh.stopAnimation("Spin", chinese); }],
  ["renameNode", "Node address", function () { fresh.renameNode("Root/" + chinese, "b"); }],
  ["execute", "Node address", function () { fresh.execute(list, chinese); }],
  ["transactionBegin", "Transaction name", function () { fresh.transactionBegin("\u0391"); }],
  ["transactionRoll", "Transaction name", function () { fresh.transactionRoll(greek); }],
  ["setDestroyTransactionName", "Transaction name", function () { fresh.setDestroyTransactionName(greek); }],
  ["destroyInTransaction", "Transaction name", function () { fresh.destroyInTransaction(greek); }],
  ["list set", "Node address", function () { list.set(chinese, "Text", "x"); }],
  ["list animate", "Node address", function () { list.animate("Spin", chinese); }],
  ["list stopAnimation", "Node address", function () { list.stopAnimation("Spin", chinese); }],
  ["list createNode", "Node address", function () { list.createNode("Group", "a/" + chinese); }],
  ["list createEffect", "Node address", function () { list.createEffect("Blur", chinese + "/fx"); }],
  ["list loadScene", "Node address", function () { list.loadScene("Scene1", chinese); }],
  ["list copyNode", "Node address", function () { list.copyNode(chinese, "copy"); }],
  ["list renameNode", "Node address", function () { list.renameNode(chinese, "b"); }],
  ["list deleteNode", "Node address", function () { list.deleteNode(chinese); }],
  ["list deleteEffect", "Node address", function () { list.deleteEffect("a/" + chinese); }],
  ["list preload", "Node address", function () { list.preload(chinese); }],
  ["list beginTransaction", "Transaction name", function () { list.beginTransaction(greek); }],
  ["list rollTransaction", "Transaction name", function () { list.rollTransaction(greek); }]
];
for (var i = 0; i < refusals.length; i++) {
  var what = refusals[i][0];
  try {
    refusals[i][2]();
    expect("no failure", "a failure", what);
  } catch (e) {
    expect(e.description, "Illegal Argument Exception, " + refusals[i][1] +
           " has no character of the ANSI code page", what);
  }
}

// Kept: the default title, the named one, and names that keep a character.
expect(kept.getZone(), "default", "the default title");
expect(tm.findTitleByName("\u540d" + "N") != null, true, "found by its kept character");
kept.set("caf\u00e9/b" + chinese, "Text", "kept");
kept.execute(list);
kept.transactionBegin("");
kept.transactionEnd();
var accented = tm.createTitle("Caf\u00e9");
accented.set("", "Visible", true);
if (failures == 0) WScript.Echo("emptied_names.js ok");
