// Attribute values from JScript: numbers, texts, truth, null and undefined,
// and arrays that become vectors of two, three or four channels.
var failures = 0;
function expect(actual, expected, what) {
  if (actual !== expected) {
    WScript.Echo("FAILED: " + what + ": got " + actual + ", expected " + expected);
    failures++;
  }
}
var tm = WScript.CreateObject("QVVm6.TitleManager");
var title = tm.createTitle("Values");
title.set("v", "Int", 5);
title.set("v", "Real", 2.5);
title.set("v", "Truth", false);
title.set("v", "Text", "t");
title.set("v", "Null", null);
title.set("v", "Undefined", undefined);
title.set("v", "Pair", [1, 2]);
title.set("v", "Triple", [1, 2, 3]);
title.set("v", "Many", [1, 2, 3, 4, 5]);
title.set("v", "Texts", ["1.5", "x", 3]);
try {
  title.set("v", "When", new Date());
  expect("no failure", "a failure", "an object that is no array");
} catch (e) {
  expect(e.description, "Illegal Argument Exception, array does not have 'length' property", "no array");
}
try {
  title.transactionBegin();
  expect("no failure", "a failure", "a missing name");
} catch (e) {
  expect(e.number, -2147352562, "the name is not optional");  // DISP_E_BADPARAMCOUNT
}
title.transactionBegin(undefined);
title.transactionEnd();
if (failures == 0) WScript.Echo("values.js ok");
