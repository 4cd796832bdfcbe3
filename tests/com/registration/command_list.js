// A command list recorded from JScript: vectors from arrays, animations,
// and the error texts a script sees.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}

var cl = new ActiveXObject("QVVm6.CommandList");
cl.set("a", "Position", [1, 2, 3]);
cl.set("a", "Scale", [0.5, 0.5]);
var animation = new ActiveXObject("QVVm6.Animation");
animation.createChannel().destination = "a:position.x";
cl.animate(animation, "a");
cl.animate("Stored", "a");

try {
  cl.set("a", "", 1);
  expect("no failure", "a failure", "empty attribute name");
} catch (e) {
  expect(e.number, -2147467259, "empty attribute name fails");  // E_FAIL
  expect(e.description, "Illegal Argument Exception, Empty attr name", "empty attribute name text");
  expect(e.message, "Illegal Argument Exception, Empty attr name", "empty attribute name message");
}
try {
  cl.animate(cl, "a");  // a command list is no animation
  expect("no failure", "a failure", "animate with a non-animation");
} catch (e) {
  expect(e.number, -2147467262, "animate with a non-animation fails");  // E_NOINTERFACE
}

if (failures === 0) WScript.Echo("command_list.js ok");
WScript.Quit(failures);
