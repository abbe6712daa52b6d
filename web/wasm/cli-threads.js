// Workers for ferrule-cli check, made before main runs: a thread of the class check cannot be
// started later, because main blocks until every thread has joined. check starts one thread per
// source, at most -j of them (every core without -j); list and run start none, but the runtime
// starts main only once a pool of at least one worker is loaded.
Module["checkThreads"] = (function (args) {
  if (args[0] !== "check") return 1;
  var jobs = 0;
  var plain = 0;
  for (var i = 1; i < args.length; i++) {
    var a = args[i];
    if ((a === "--junit" || a === "--json") && i + 1 < args.length) i++;
    else if (a === "-j" && i + 1 < args.length) jobs = Number(args[++i]);
    else if (a.length > 2 && a.slice(0, 2) === "-j") jobs = Number(a.slice(2));
    else plain++;
  }
  var sources = Math.max(plain - 1, 1);
  if (!(jobs >= 1)) jobs = require("os").cpus().length;
  return Math.min(jobs, sources, 4096);
})(process.argv.slice(2));
