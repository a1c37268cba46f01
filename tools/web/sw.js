// The page's service worker: the game starts from its cache, with or without a network. A new build (a
// new build id below, written by tools/web/build.sh) is fetched whole in the background when the page
// next opens, and the page after that starts on it; older builds' caches are dropped then.
var kBuild = "SIDEKICK_BUILD";
var kFiles = SIDEKICK_FILES;
var kCache = "sidekick-" + kBuild;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    // Checked with the server (the browser's HTTP cache may only answer for a file the server says is
    // current): all files of one build together.
    return cache.addAll(kFiles.map(function (file) { return new Request(file, {cache: "no-cache"}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf("sidekick-") === 0 && name !== kCache; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var page = request.mode === "navigate";
  event.respondWith(caches.open(kCache).then(function (cache) {
    // The page's address may carry options (?bot): the same page.
    var lookup = page ? cache.match("sidekick.html") : cache.match(request, {ignoreSearch: true});
    return lookup.then(function (cached) { return cached || fetch(request); });
  }));
});
