// The strip of recent paintings: kept in the browser's IndexedDB across visits, newest
// first, each with a thumbnail and what brings it back (its link's query, or its project
// once edited). At most MaxPaintings are kept, and a project only up to MaxProjectBytes.

const MaxPaintings = 24;
const MaxProjectBytes = 2 * 1024 * 1024;
const ThumbSide = 96;

function request(store, make) {
  return new Promise((resolve, reject) => {
    const r = make(store);
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('gridora', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('paintings', { keyPath: 'id', autoIncrement: true });
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
}

// A small picture of the canvas, for the strip.
function thumbnail(canvas) {
  const scale = Math.min(1, ThumbSide / Math.max(canvas.width, canvas.height));
  const thumb = document.createElement('canvas');
  thumb.width = Math.max(1, Math.round(canvas.width * scale));
  thumb.height = Math.max(1, Math.round(canvas.height * scale));
  const context = thumb.getContext('2d');
  context.imageSmoothingQuality = 'high';
  context.drawImage(canvas, 0, 0, thumb.width, thumb.height);
  return new Promise((resolve) => thumb.toBlob(resolve, 'image/png'));
}

// `show(entry)` brings an entry back on the page; the strip is the list `list`.
export async function openStrip(list, show) {
  let database = null;
  try {
    database = await openDatabase();
  } catch {
    list.closest('nav').hidden = true;   // no storage here (a private window): no strip
  }
  let current = null;   // the id of the painting on show
  const items = new Map();   // id -> {item, url}: entries already shown keep their element

  const store = (mode) => database.transaction('paintings', mode).objectStore('paintings');

  function itemFor(entry) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.id = String(entry.id);
    const image = document.createElement('img');
    const url = URL.createObjectURL(entry.thumb);
    image.src = url;
    image.alt = `Seed ${entry.seed}, ${entry.width} × ${entry.height}${entry.project ? ', edited' : ''}`;
    button.append(image);
    button.addEventListener('click', async () => {
      current = entry.id;
      // The entry as stored now: it may have been edited since it was shown.
      show(await request(store('readonly'), (s) => s.get(entry.id)) ?? entry);
      render();
    });
    item.append(button);
    return { item, url };
  }

  // Shows the stored entries, newest first, making elements only for the new ones.
  async function render() {
    if (!database) return;
    const entries = (await request(store('readonly'), (s) => s.getAll())).reverse();
    const kept = new Set(entries.map((entry) => entry.id));
    for (const [id, { url }] of items) {
      if (kept.has(id)) continue;
      URL.revokeObjectURL(url);
      items.delete(id);
    }
    for (const entry of entries) if (!items.has(entry.id)) items.set(entry.id, itemFor(entry));
    list.replaceChildren(...entries.map((entry) => items.get(entry.id).item));
    for (const [id, { item }] of items) item.firstChild.setAttribute('aria-current', id === current ? 'true' : 'false');
    list.closest('nav').hidden = entries.length === 0;
  }

  // Keeps the newest MaxPaintings.
  async function trim() {
    const keys = await request(store('readonly'), (s) => s.getAllKeys());
    for (const key of keys.slice(0, Math.max(0, keys.length - MaxPaintings)))
      await request(store('readwrite'), (s) => s.delete(key));
  }

  await render();
  return {
    // A new painting on show: a new entry, first in the strip.
    async added({ query, seed, width, height, canvas }) {
      if (!database) return;
      // The same link opened again (a reload) is the newest entry still.
      const newest = await request(store('readonly'), (s) => s.openCursor(null, 'prev'));
      if (newest && newest.value.query === query && !newest.value.project) {
        current = newest.value.id;
        await render();
        return;
      }
      const entry = { query, seed, width, height, project: null, thumb: await thumbnail(canvas), time: Date.now() };
      current = await request(store('readwrite'), (s) => s.add(entry));
      await trim();
      await render();
    },
    // The painting on show was edited: its entry keeps the project, edits and all.
    async edited(projectBytes, canvas) {
      if (!database || current === null) return;
      const entry = await request(store('readonly'), (s) => s.get(current));
      if (!entry) return;
      entry.project = projectBytes.length <= MaxProjectBytes ? new TextDecoder().decode(projectBytes) : null;
      entry.thumb = await thumbnail(canvas);
      await request(store('readwrite'), (s) => s.put(entry));
      // Its element shows the new thumbnail.
      if (items.has(current)) URL.revokeObjectURL(items.get(current).url);
      items.delete(current);
      await render();
    },
    async clear() {
      if (!database) return;
      await request(store('readwrite'), (s) => s.clear());
      current = null;
      await render();
    },
  };
}
