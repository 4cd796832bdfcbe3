// A script's title.set of a vector (a JScript array) against the loopback
// sink, beside a loop of the cheapest method of the same title (getZone)
// and a set of a number, in JScript: what title_set.vbs cannot measure.
// Prints, min and median over rounds, microseconds per call and the ratio
// of set to getZone (goal: under 1.5), at depth 0 (one packet per set) and
// inside begin/end levels of 100 calls.
// Run through benchmarks/script_benchmark.sh [seconds per loop [rounds]].
var args = WScript.Arguments;
var seconds = args.length > 0 ? parseFloat(args(0)) : 1;
var rounds = args.length > 1 ? parseInt(args(1), 10) : 5;

var manager = new ActiveXObject("QVVm6.TitleManager");
var title = manager.createTitle("bench js");
var position = [1.5, -2, 3.25];
// The node is made by the first use, not inside a measured loop.
title.set("a", "alpha", 0.5);

var bodies = {
  getZone: function () { for (var j = 0; j < 100; ++j) title.getZone(); },
  number: function () { for (var j = 0; j < 100; ++j) title.set("a", "alpha", 0.75); },
  vector: function () { for (var j = 0; j < 100; ++j) title.set("a", "position", position); }
};

// Microseconds per call of one kind, over at least the given seconds.
function timed(kind, batched) {
  var body = bodies[kind], count = 0, start = new Date().getTime(), elapsed;
  do {
    if (batched) title.begin();
    body();
    if (batched) title.end();
    count += 100;
    elapsed = new Date().getTime() - start;
  } while (elapsed < seconds * 1000);
  return elapsed * 1000 / count;
}

function fixed(value) { return value.toFixed(2); }

var kinds = ["getZone", "number", "vector"];
for (var b = 0; b < 2; ++b) {
  var samples = [];
  for (var k = 0; k < kinds.length; ++k) samples.push([]);
  for (var r = 0; r < rounds; ++r) {
    // The kinds by turns, so that the noise of the machine falls on all.
    for (var k = 0; k < kinds.length; ++k) samples[k].push(timed(kinds[k], b == 1));
  }
  WScript.Echo("JScript, " + (b == 0 ? "depth 0 (one packet per set)" : "inside begin/end levels of 100 calls") +
               ", " + rounds + " rounds");
  var zoneMin, zoneMedian;
  for (var k = 0; k < kinds.length; ++k) {
    var v = samples[k].sort(function (x, y) { return x - y; });
    var min = v[0], median = v[Math.floor(rounds / 2)];
    if (k == 0) { zoneMin = min; zoneMedian = median; }
    var line = "  " + (kinds[k] + "        ").substr(0, 8) + fixed(min) + " min " + fixed(median) + " median us/call";
    if (k > 0) line += ";  set/getZone " + (min / zoneMin).toFixed(1) + " min " + (median / zoneMedian).toFixed(1) +
                       " median (goal: under 1.5)";
    WScript.Echo(line);
  }
}
title.destroy();
WScript.Echo("title_set.js ok");
