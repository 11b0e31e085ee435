/** @file sw.js  The service worker: keeps every file of one build in a cache named by the
 *  build's version, so that after one visit the game starts and plays offline. A new build
 *  brings a new worker, which fills its own cache and drops the old ones; the progress in
 *  IndexedDB is the page's own and stays where it is. The build writes in the version and
 *  the file list. */
var VERSION = '@VANTRIK_VERSION@';
var CACHE = 'vantrik-' + VERSION;
var FILES = @VANTRIK_CACHED@;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return Promise.all(FILES.map(function(url) {
      // A versioned address never changes its contents: a copy the browser holds will do.
      var request = new Request(url, {cache: url.indexOf('?v=') >= 0 ? 'force-cache' : 'no-cache'});
      return fetch(request).then(function(response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return cache.put(url, response);
      });
    }));
  }).then(function() {
    // No player stays on an old build: this one takes over as soon as it is complete.
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('vantrik-') == 0 && name != CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// A media element asks for a range of bytes: the part of the cached file it asked for.
function ranged(request, response) {
  var range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.get('range') || '');
  if (!range) return response;
  return response.arrayBuffer().then(function(body) {
    var start = Number(range[1]);
    var end = range[2] ? Math.min(Number(range[2]), body.byteLength - 1) : body.byteLength - 1;
    if (start >= body.byteLength) {
      return new Response(null, {status: 416, headers: {'Content-Range': 'bytes */' + body.byteLength}});
    }
    return new Response(body.slice(start, end + 1), {
      status: 206,
      headers: {
        'Content-Type': response.headers.get('Content-Type') || 'application/octet-stream',
        'Content-Range': 'bytes ' + start + '-' + end + '/' + body.byteLength,
        'Content-Length': String(end - start + 1),
      },
    });
  });
}

// The page itself comes from the network when it can, so that a new build is taken up on the
// next visit; offline (or with no answer within a few seconds) from the cache.
function page(request) {
  var fromCache = function() {
    return caches.open(CACHE).then(function(cache) {
      return cache.match('index.html');
    });
  };
  var network = new Promise(function(resolve, reject) {
    var timer = setTimeout(function() { reject(new Error('no answer')); }, 4000);
    // Past the browser's own copy too, which a host's headers may let it keep.
    fetch(request.url, {cache: 'no-cache', credentials: 'same-origin'}).then(function(response) {
      clearTimeout(timer);
      resolve(response);
    }, function(error) {
      clearTimeout(timer);
      reject(error);
    });
  });
  return network.then(function(response) {
    if (!response.ok) return fromCache().then(function(cached) { return cached || response; });
    // A page reached through a redirect may not answer a navigation as it is: its copy may.
    if (!response.redirected) return response;
    return response.blob().then(function(body) {
      return new Response(body, {status: response.status, headers: response.headers});
    });
  }, function(error) {
    return fromCache().then(function(cached) {
      if (cached) return cached;
      throw error;
    });
  });
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method != 'GET' || new URL(request.url).origin != self.location.origin) return;
  if (request.mode == 'navigate') {
    event.respondWith(page(request));
    return;
  }
  // A versioned address must match exactly: an older build's file of that name will not do.
  var exact = new URL(request.url).search.indexOf('v=') >= 0;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request.url, {ignoreSearch: !exact}).then(function(cached) {
      return cached ? ranged(request, cached) : fetch(request);
    });
  }));
});
