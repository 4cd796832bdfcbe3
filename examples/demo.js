// The QVVm6 demo in JScript, the twin of demo.vbs: the same lower third,
// with the vector and colour values as script arrays, and the callback's
// answer delivered to a handler function.
//
//   cscript //nologo demo.js
var messages = 0, callbacks = 0, gone = false;

var tm = WScript.CreateObject("QVVm6.TitleManager");
WScript.Echo("QVVm6 " + tm.getValmoraVersion());
var client = tm.getClient();
var processor = client.createAsyncProcessor();
client.onMessageListener = function (text) {
  WScript.Echo("The server says: " + text);
  messages++;
};
client.onDisconnectListener = function () {
  WScript.Echo("The server closed the connection.");
  gone = true;
};
tm.onCommandCallback = function (id) {
  WScript.Echo("The server reached callback " + id + ".");
  callbacks++;
};
client.connect();
WScript.Echo("Connected to " + client.getServerAddress() + ", server version " + client.getServerVersion());

tm.setProject("Demo");
var title = tm.createTitle("LowerThird");
title.setTitleName("Headline");
title.set("text", "String", "Breaking news");
title.set("text", "FontSize", 48);
title.set("background", "Color", [1, 0.5, 0, 1]);
title.set("", "Position", [0, -300, 0]);

var options = tm.createAnimationOptions();
options.playMode = "FORWARD";
title.animate("SlideIn", "", options);
var anim = tm.createAnimation();
var channel = anim.createChannel();
channel.destination = "Alpha";
channel.addKeyframe(0, 0, "LINEAR", "LINEAR");
channel.addKeyframe(1, 1, "LINEAR", "LINEAR");
title.animate(anim, "background");

title.transactionBegin("Update");
title.set("text", "String", "Breaking news: markets up");
title.set("text", "FontSize", 40);
title.transactionEnd();

var list = tm.createCommandList();
list.set("ticker", "String", "Markets up 2%");
list.doAction("Scroll");
title.execute(list);

var id = title.commandCallback();
WScript.Echo("Asked for callback " + id + ".");

while ((messages == 0 || callbacks == 0) && !gone) {
  if (!processor.waitEvent()) break;
  processor.process();
}

title.destroy();
client.disconnect();
WScript.Echo("Disconnected.");
WScript.Echo("demo.js ok");
