// An animation built from JScript through the registered DLL.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}

var a = new ActiveXObject("QVVm6.Animation");
var ch = a.createChannel();
ch.destination = "a/b:msg.ch";
expect(ch.destination, "a/b:msg.ch", "destination");
ch.after = "PRE_OSCILLATE";
expect(ch.after, "OSCILLATE", "after with prefix");
ch.addKeyframe(0.5, 1.5, "STEP", "nonsense");
var second = a.createChannel();
second.destination = "msg.ch";
expect(second.destination, "msg.ch", "destination without target");
// Dropping the animation object keeps its channels usable.
a = null;
CollectGarbage();
ch.before = "LINEAR";
expect(ch.before, "LINEAR", "channel after the animation object is gone");

if (failures === 0) WScript.Echo("animation.js ok");
WScript.Quit(failures);
