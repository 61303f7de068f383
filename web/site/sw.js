// The page's service worker: it keeps the page and the painting core in a cache, so the
// page opens and paints without a network after the first visit. Network first, so a
// new version is used as soon as it is served; the cache answers when the network
// cannot, and any address of the page (a share link's query) is answered by the page.
const Version = 'development';   // the build writes a digest of the site's files here
const Cache = `gridora-${Version}`;
const Files = ['./', 'index.html', 'style.css', 'page.js', 'gridora.js', 'editor.js', 'print.js', 'plot.js', 'animate.js', 'strip.js',
  'gridora-worker.js', 'gridora-core.js', 'gridora-core.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('gridora-') && name !== Cache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    try {
      const response = await fetch(request);
      if (response.ok && request.mode !== 'navigate') {
        const copy = response.clone();
        caches.open(Cache).then((cache) => cache.put(request, copy));
      }
      return response;
    } catch (error) {
      const cache = await caches.open(Cache);
      const cached = request.mode === 'navigate' ? await cache.match('index.html')
        : await cache.match(request, { ignoreSearch: true });
      if (cached) return cached;
      throw error;
    }
  })());
});
