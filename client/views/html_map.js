(function () {
  'use strict';
  // Regions: [X, Y, name, terrain index, status, flags, details].  Status 1
  // is this turn's report, above 100 year * 100 + month of an older one, 0 a
  // region known without details.
  const data = JSON.parse(document.getElementById('world').textContent);
  const U = data.cell;
  const regions = data.regions;
  const MARKED = 1, OWN_UNITS = 2, OWN_CASTLE = 4, FOREIGN_CASTLE = 8, OWN_SHIP = 16, FOREIGN_SHIP = 32;
  const SVGNS = 'http://www.w3.org/2000/svg';
  const MONTHS = ['Januar', 'Februar', 'März', 'April', 'Mai', 'Juni', 'Juli', 'August', 'September',
    'Oktober', 'November', 'Dezember'];

  const $ = (id) => document.getElementById(id);
  const svg = $('map'), view = $('view'), labels = $('labels'), hov = $('hov'), sel = $('sel');
  const panel = $('panel'), unitsBox = $('units'), hitsBox = $('hits'), q = $('q');

  const key = (x, y) => x + ',' + y;
  const byPos = new Map();
  regions.forEach((r, i) => byPos.set(key(r[0], r[1]), i));

  // ---------------------------------------------------------------- elements

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function svgEl(tag, attrs) {
    const e = document.createElementNS(SVGNS, tag);
    for (const k in attrs) e.setAttribute(k, attrs[k]);
    return e;
  }

  // ---------------------------------------------------------------- view

  const [bx1, by1, bx2, by2] = data.box;
  const world = { x: bx1 * U, y: by1 * U, w: (bx2 - bx1 + 1) * U, h: (by2 - by1 + 1) * U };
  const vb = { x: world.x, y: world.y, w: world.w, h: world.h };
  let scale = 1;  // screen pixels per user unit
  const maxScale = 4;  // a region of 400 pixels

  function viewSize() {
    return { w: Math.max(view.clientWidth, 1), h: Math.max(view.clientHeight, 1) };
  }
  function fitScale() {
    const s = viewSize();
    return Math.min(s.w / world.w, s.h / world.h);
  }
  function setScale(s, ux, uy, px, py) {
    scale = Math.min(maxScale, Math.max(Math.min(fitScale() * 0.5, maxScale), s));
    const size = viewSize();
    vb.w = size.w / scale;
    vb.h = size.h / scale;
    vb.x = ux - px / scale;
    vb.y = uy - py / scale;
    schedule();
  }
  function fit() {
    const s = viewSize();
    setScale(fitScale() * 0.97, world.x + world.w / 2, world.y + world.h / 2, s.w / 2, s.h / 2);
  }
  function zoomAt(factor, px, py) {
    setScale(scale * factor, vb.x + px / scale, vb.y + py / scale, px, py);
  }
  function zoomCentre(factor) {
    const s = viewSize();
    zoomAt(factor, s.w / 2, s.h / 2);
  }
  function panBy(dx, dy) {
    vb.x -= dx / scale;
    vb.y -= dy / scale;
    schedule();
  }
  // Brings a region position into the middle, closer when it is too small
  // to see.
  function centreOn(x, y) {
    const s = viewSize();
    const want = Math.max(scale, Math.min(maxScale, 64 / U));
    setScale(want, (x + 0.5) * U, (y + 0.5) * U, s.w / 2, s.h / 2);
  }

  let pending = false;
  function schedule() {
    if (!pending) {
      pending = true;
      requestAnimationFrame(draw);
    }
  }
  function draw() {
    pending = false;
    svg.setAttribute('viewBox', vb.x + ' ' + vb.y + ' ' + vb.w + ' ' + vb.h);
    svg.classList.toggle('grid', scale * U >= 28);
    // Marks smaller than a few pixels would only be noise.
    svg.classList.toggle('far', scale * U < 12);
    drawLabels();
  }

  // Names and coordinates of the regions in sight, once the squares are
  // large enough to hold them.  Each region's labels are a group of their
  // own, kept while the region stays in sight, so a pan adds and removes
  // only the edges.
  const shown = new Map();  // region index -> its group of labels
  let labelKey = '', labelMore = false;
  function regionLabels(i, more) {
    const r = regions[i];
    const g = svgEl('g', {});
    const cx = r[0] * U + U / 2;
    const lines = [];
    if (r[2]) lines.push([r[2], '', Math.min(19, 160 / r[2].length)]);
    lines.push([r[0] + '/' + r[1], 'c', 17]);
    if (more && r[4] > 100) lines.push(['Runde ' + turnOf(r[4]), 't', 15]);
    let ty = r[1] * U + (lines.length === 1 ? 66 : lines.length === 2 ? 60 : 56);
    for (const [text, cls, size] of lines) {
      const t = svgEl('text', { x: cx, y: ty });
      if (cls) t.setAttribute('class', cls);
      else t.setAttribute('font-size', size.toFixed(1));
      t.textContent = text;
      g.appendChild(t);
      ty += 20;
    }
    return g;
  }
  function drawLabels() {
    const cell = scale * U;
    const more = cell >= 110;
    if (cell < 60 || more !== labelMore) {
      shown.clear();
      labels.replaceChildren();
      labelKey = '';
      labelMore = more;
      if (cell < 60) return;
    }
    const gx1 = Math.floor(vb.x / U), gy1 = Math.floor(vb.y / U);
    const gx2 = Math.floor((vb.x + vb.w) / U), gy2 = Math.floor((vb.y + vb.h) / U);
    const k = [gx1, gy1, gx2, gy2].join(',');
    if (k === labelKey) return;
    labelKey = k;
    for (const [i, g] of shown) {
      const r = regions[i];
      if (r[0] < gx1 || r[0] > gx2 || r[1] < gy1 || r[1] > gy2) {
        g.remove();
        shown.delete(i);
      }
    }
    const frag = document.createDocumentFragment();
    for (let gy = gy1; gy <= gy2; gy++) {
      for (let gx = gx1; gx <= gx2; gx++) {
        const i = byPos.get(key(gx, gy));
        if (i === undefined || shown.has(i)) continue;
        const g = regionLabels(i, more);
        shown.set(i, g);
        frag.appendChild(g);
      }
    }
    labels.appendChild(frag);
  }

  // ---------------------------------------------------------------- texts

  const terrainName = (r) => data.terrains[r[3]] || data.terrains[8];
  const money = (v) => '$' + v;
  const turnOf = (status) => (Math.floor(status / 100) - 1) * 12 + (status % 100);
  const pad2 = (v) => (v < 10 && v >= 0 ? '0' : '') + v;
  function seenText(r) {
    const s = r[4];
    if (s === 1) return 'aktuell' + (data.turn > 0 ? ', Runde ' + data.turn : '');
    if (s > 100) return 'Stand: Runde ' + turnOf(s);
    return 'ohne Details';
  }
  function partyName(n) {
    return Object.prototype.hasOwnProperty.call(data.parties, n) ? data.parties[n] : 'unbekannte Partei';
  }
  function goodName(code) {
    return Object.prototype.hasOwnProperty.call(data.goods, code) ? data.goods[code] : '?';
  }

  // ---------------------------------------------------------------- panel

  function values(pairs) {
    const dl = el('dl', 'vals');
    for (const [label, value] of pairs) {
      dl.appendChild(el('dt', '', label));
      dl.appendChild(el('dd', '', String(value)));
    }
    return dl;
  }
  function heading(box, text) {
    box.appendChild(el('h3', '', text));
  }
  function linesBlock(lines) {
    return el('pre', 'lines block', lines.join('\n'));
  }

  // What the region panel and the region screens show for a region (or an
  // empty position: x, y without a region).
  function showPanel(i, x, y) {
    const box = document.createDocumentFragment();
    const r = i >= 0 ? regions[i] : null;
    box.appendChild(el('h2', '', r ? (r[2] || terrainName(r)) : '?'));
    box.appendChild(el('div', 'sub', r ? (r[0] + '/' + r[1] + ' · ' + terrainName(r) + ' · ' + seenText(r))
      : x + '/' + y + ' · keine Region'));
    const d = r && r[6];
    if (d) {
      const [trees, horses, road, peasants, recruits, wage, silver, bards] = d.res;
      const pairs = [['Bäume', trees], ['Pferde', horses], ['Straße', road + '%'], ['Bauern', peasants],
        ['rekrut.', recruits], ['Lohn', money(wage)], ['BSilber', money(silver)], ['Barden', money(bards)]];
      if (d.cur) {
        const f = r[5];
        pairs.push(['Silber', money(d.cur[0])], ['Person', d.cur[1]], ['fremdP.', d.cur[2]],
          ['Burgen', f & (OWN_CASTLE | FOREIGN_CASTLE) ? 'Ja' : 'Nein'],
          ['Schiffe', f & (OWN_SHIP | FOREIGN_SHIP) ? 'Ja' : 'Nein']);
      } else if (r[4] > 100) {
        const month = r[4] % 100;
        pairs.push(['Jahr', pad2(Math.floor(r[4] / 100))],
          ['Monat', pad2(month) + ' ' + (MONTHS[month - 1] || '').slice(0, 3)]);
      }
      box.appendChild(values(pairs));
      heading(box, 'Handel');
      if (d.prices && d.prices.length) {
        const t = el('table', 'trade');
        const head = el('tr');
        for (const h of ['Ware', 'Verkaufspreis', 'Einkaufspreis']) head.appendChild(el('th', '', h));
        t.appendChild(head);
        for (const [code, price] of d.prices) {
          const tr = el('tr');
          tr.appendChild(el('td', '', goodName(code)));
          tr.appendChild(el('td', '', price > 0 ? money(price) : ''));
          tr.appendChild(el('td', '', price < 0 ? money(-price) : ''));
          t.appendChild(tr);
        }
        box.appendChild(t);
      } else if (!d.cur) {
        box.appendChild(el('p', 'note', d.lux >= 50 && d.lux <= 56 ? 'Angebotenes Luxusgut: ' + goodName(d.lux)
          : 'Angebote unbekannt'));
      } else {
        box.appendChild(el('p', 'note', 'Keine Handelsdaten vorhanden.'));
      }
      if (peasants) box.appendChild(el('p', 'note', 'Menge der Luxusgüter für stabile Preise: ' + d.demand));
      if (d.cur) {
        heading(box, 'Burgen');
        if (d.castles.length) for (const c of d.castles) box.appendChild(linesBlock(c));
        else box.appendChild(el('p', 'note', 'Keine Burgen in dieser Region.'));
        heading(box, 'Schiffe');
        if (d.ships.length) for (const s of d.ships) box.appendChild(linesBlock(s));
        else box.appendChild(el('p', 'note', 'Keine Schiffe in dieser Region.'));
        heading(box, 'Beschreibung der Region');
        if (d.text.length) box.appendChild(linesBlock(d.text));
        else box.appendChild(el('p', 'note', 'Keine nähere Beschreibung für diese Region vorhanden.'));
      }
    }
    panel.replaceChildren(box);
  }

  // The units of the selected region: own ones with their orders, then the
  // foreign ones.
  function showUnits(i, hit) {
    const box = document.createDocumentFragment();
    const r = i >= 0 ? regions[i] : null;
    const d = r && r[6];
    let target = null;
    if (!d || !d.cur) {
      box.appendChild(el('p', 'note', 'Keine Einheitsinformationen über diese Region vorhanden.'));
    } else {
      heading(box, 'Eigene Einheiten (' + d.own.length + ')');
      if (!d.own.length) box.appendChild(el('p', 'note', 'Keine eigenen Einheiten in dieser Region stationiert!'));
      for (const [nr, name, persons, race, silver, loc, orders] of d.own) {
        const u = el('article', 'unit');
        u.dataset.nr = nr;
        u.appendChild(el('h4', '', name + ' (' + nr + ')'));
        const meta = [persons + ' ' + race, money(silver)];
        if (loc) meta.push((loc[0] === 'B' ? 'in Burg ' : 'auf Schiff ') + loc.slice(1));
        u.appendChild(el('div', 'meta', meta.join(' · ')));
        u.appendChild(el('pre', 'orders', orders.length ? orders.join('\n') : '(keine Befehle)'));
        if (hit === nr) {
          u.classList.add('hit');
          target = u;
        }
        box.appendChild(u);
      }
      heading(box, 'Fremde Einheiten (' + d.foreign.length + ')');
      const ul = el('ul', 'foreign');
      for (const [nr, name, party, persons, race, loc] of d.foreign) {
        const li = el('li', '', name + ' (' + nr + ') · ' + partyName(party) + ' (' + party + ') · ' +
          persons + ' ' + race + (loc ? (loc[0] === 'B' ? ' · in Burg ' : ' · auf Schiff ') + loc.slice(1) : ''));
        li.dataset.nr = nr;
        if (hit === nr) {
          li.classList.add('hit');
          target = li;
        }
        ul.appendChild(li);
      }
      if (d.foreign.length) box.appendChild(ul);
      else box.appendChild(el('p', 'note', 'Keine fremden Einheiten in dieser Region stationiert!'));
    }
    unitsBox.replaceChildren(box);
    if (target) target.scrollIntoView({ block: 'nearest' });
  }

  // ---------------------------------------------------------------- selection

  // The selected position (null before the first choice).
  let selected = null;
  let hovered = -2;  // index under the pointer; -2 none, -1 a position without a region

  function place(rect, x, y) {
    rect.setAttribute('x', x * U);
    rect.setAttribute('y', y * U);
    rect.setAttribute('visibility', 'visible');
  }
  function select(x, y, hit) {
    selected = { x: x, y: y, i: byPos.has(key(x, y)) ? byPos.get(key(x, y)) : -1 };
    place(sel, x, y);
    showPanel(selected.i, x, y);
    showUnits(selected.i, hit);
  }
  function cellAt(clientX, clientY) {
    const b = view.getBoundingClientRect();
    return [Math.floor((vb.x + (clientX - b.left) / scale) / U), Math.floor((vb.y + (clientY - b.top) / scale) / U)];
  }
  let hoverCell = '';
  function hoverAt(clientX, clientY) {
    const [x, y] = cellAt(clientX, clientY);
    const k = key(x, y);
    if (k === hoverCell) return;
    hoverCell = k;
    const i = byPos.has(k) ? byPos.get(k) : -1;
    if (i < 0) {
      unhover();
      return;
    }
    hovered = i;
    place(hov, x, y);
    showPanel(i, x, y);
  }
  function unhover() {
    hoverCell = '';
    if (hovered === -2) return;
    hovered = -2;
    hov.setAttribute('visibility', 'hidden');
    if (selected) showPanel(selected.i, selected.x, selected.y);
    else showHint();
  }
  function showHint() {
    panel.replaceChildren(el('p', 'note', 'Eine Region anklicken oder suchen.'));
  }

  // ---------------------------------------------------------------- pointer

  const pointers = new Map();
  let drag = null, pinch = null;
  function twoFingers() {
    const [a, b] = [...pointers.values()];
    return { d: Math.max(Math.hypot(a.x - b.x, a.y - b.y), 1), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
  }
  view.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 && e.pointerType === 'mouse') return;
    view.setPointerCapture(e.pointerId);
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (pointers.size === 1) {
      drag = { x: e.clientX, y: e.clientY, sx: e.clientX, sy: e.clientY, moved: false };
    } else if (pointers.size === 2) {
      pinch = twoFingers();
      if (drag) drag.moved = true;
    }
  });
  view.addEventListener('pointermove', (e) => {
    const p = pointers.get(e.pointerId);
    if (!p) {
      if (e.pointerType === 'mouse') hoverAt(e.clientX, e.clientY);
      return;
    }
    p.x = e.clientX;
    p.y = e.clientY;
    if (pointers.size >= 2 && pinch) {
      const now = twoFingers(), b = view.getBoundingClientRect();
      panBy(now.x - pinch.x, now.y - pinch.y);
      zoomAt(now.d / pinch.d, now.x - b.left, now.y - b.top);
      pinch = now;
      return;
    }
    if (!drag) return;
    if (!drag.moved) {
      if (Math.hypot(e.clientX - drag.sx, e.clientY - drag.sy) < 6) return;
      drag.moved = true;
      view.classList.add('drag');
    }
    panBy(e.clientX - drag.x, e.clientY - drag.y);
    drag.x = e.clientX;
    drag.y = e.clientY;
  });
  function release(e) {
    if (!pointers.has(e.pointerId)) return;
    pointers.delete(e.pointerId);
    if (pointers.size < 2) pinch = null;
    if (pointers.size === 1) {
      const [p] = pointers.values();
      drag = { x: p.x, y: p.y, sx: p.x, sy: p.y, moved: true };
    } else if (pointers.size === 0) {
      if (drag && !drag.moved && e.type === 'pointerup') {
        const [x, y] = cellAt(e.clientX, e.clientY);
        select(x, y);
      }
      drag = null;
      view.classList.remove('drag');
    }
  }
  view.addEventListener('pointerup', release);
  view.addEventListener('pointercancel', release);
  view.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse' && !pointers.size) unhover();
  });
  view.addEventListener('wheel', (e) => {
    e.preventDefault();
    const b = view.getBoundingClientRect();
    const step = e.deltaMode === 1 ? 40 : e.deltaMode === 2 ? 400 : 1;
    zoomAt(Math.pow(1.0018, -e.deltaY * step), e.clientX - b.left, e.clientY - b.top);
  }, { passive: false });
  // The arrow keys move the selection like the cursor of the text map.
  view.addEventListener('keydown', (e) => {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (moves[e.key]) {
      e.preventDefault();
      const [dx, dy] = moves[e.key];
      if (!selected) selected = { x: Math.floor((vb.x + vb.w / 2) / U), y: Math.floor((vb.y + vb.h / 2) / U), i: -1 };
      select(selected.x + dx, selected.y + dy);
      const s = viewSize(), x = (selected.x + 0.5) * U, y = (selected.y + 0.5) * U;
      if (x < vb.x || y < vb.y || x > vb.x + vb.w || y > vb.y + vb.h) {
        setScale(scale, x, y, s.w / 2, s.h / 2);
      }
    } else if (e.key === '+' || e.key === '=') {
      zoomCentre(1.5);
    } else if (e.key === '-') {
      zoomCentre(1 / 1.5);
    }
  });
  $('zin').addEventListener('click', () => zoomCentre(1.5));
  $('zout').addEventListener('click', () => zoomCentre(1 / 1.5));
  $('zall').addEventListener('click', fit);
  window.addEventListener('resize', () => {
    const s = viewSize();
    setScale(scale, vb.x + vb.w / 2, vb.y + vb.h / 2, s.w / 2, s.h / 2);
  });

  // ---------------------------------------------------------------- search

  let lowNames = null;  // lower-case names of regions and units, made at the first search
  function names() {
    if (lowNames) return lowNames;
    lowNames = { regions: regions.map((r) => r[2].toLowerCase()), units: [] };
    regions.forEach((r, i) => {
      const d = r[6];
      if (!d || !d.own) return;
      for (const u of d.own) lowNames.units.push([i, u[0], u[1], u[1].toLowerCase(), true]);
      for (const u of d.foreign) lowNames.units.push([i, u[0], u[1], u[1].toLowerCase(), false]);
    });
    return lowNames;
  }
  const MAX_HITS = 100;
  // Hits: [label, x, y, unit number or undefined].
  function search(text) {
    const hits = [];
    const t = text.trim();
    if (!t) return hits;
    const pos = /^\(?\s*(-?\d+)\s*[,/ ;]\s*(-?\d+)\s*\)?$/.exec(t);
    if (pos) {
      const x = +pos[1], y = +pos[2], i = byPos.get(key(x, y));
      hits.push([(i !== undefined ? (regions[i][2] || terrainName(regions[i])) : 'keine Region') + ' (' + x + '/' + y + ')',
        x, y]);
      return hits;
    }
    const n = names();
    if (/^\d+$/.test(t)) {
      const nr = +t;
      for (const [i, unr, name, , own] of n.units) {
        if (unr !== nr) continue;
        const r = regions[i];
        hits.push([(own ? 'Einheit ' : 'fremde Einheit ') + name + ' (' + unr + ') in ' + (r[2] || terrainName(r)) +
          ' (' + r[0] + '/' + r[1] + ')', r[0], r[1], unr]);
      }
    }
    const low = t.toLowerCase();
    for (let i = 0; i < regions.length && hits.length < MAX_HITS; i++) {
      if (n.regions[i] && n.regions[i].includes(low)) {
        const r = regions[i];
        hits.push(['Region ' + r[2] + ' (' + r[0] + '/' + r[1] + ')', r[0], r[1]]);
      }
    }
    for (const [i, unr, name, lname, own] of n.units) {
      if (hits.length >= MAX_HITS) break;
      if (!lname.includes(low)) continue;
      const r = regions[i];
      hits.push([(own ? 'Einheit ' : 'fremde Einheit ') + name + ' (' + unr + ') in ' + (r[2] || terrainName(r)) +
        ' (' + r[0] + '/' + r[1] + ')', r[0], r[1], unr]);
    }
    return hits;
  }
  let shownHits = [];
  function go(hit) {
    select(hit[1], hit[2], hit[3]);
    centreOn(hit[1], hit[2]);
  }
  function showHits(hits) {
    shownHits = hits;
    const frag = document.createDocumentFragment();
    if (!hits.length) frag.appendChild(el('li', 'none', 'Nichts gefunden.'));
    hits.forEach((h, k) => {
      const li = el('li');
      const b = el('button', '', h[0]);
      b.type = 'button';
      b.dataset.k = k;
      li.appendChild(b);
      frag.appendChild(li);
    });
    hitsBox.replaceChildren(frag);
    hitsBox.hidden = false;
  }
  function hideHits() {
    hitsBox.hidden = true;
  }
  let typing = 0;
  q.addEventListener('input', () => {
    clearTimeout(typing);
    typing = setTimeout(() => {
      if (q.value.trim()) showHits(search(q.value));
      else hideHits();
    }, 150);
  });
  q.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') hideHits();
  });
  $('find').addEventListener('submit', (e) => {
    e.preventDefault();
    clearTimeout(typing);
    const hits = search(q.value);
    showHits(hits);
    if (hits.length) go(hits[0]);
  });
  hitsBox.addEventListener('click', (e) => {
    const b = e.target.closest('button');
    if (!b) return;
    go(shownHits[+b.dataset.k]);
    hideHits();
  });
  document.addEventListener('pointerdown', (e) => {
    if (!$('find').contains(e.target)) hideHits();
  });

  // ---------------------------------------------------------------- legend

  function legend() {
    const ul = el('ul');
    const swatch = (cls, text) => {
      const li = el('li');
      li.appendChild(el('span', 'sw ' + cls));
      li.appendChild(document.createTextNode(text));
      ul.appendChild(li);
    };
    const icon = (build, text) => {
      const li = el('li');
      const s = svgEl('svg', { viewBox: '0 0 100 100' });
      s.appendChild(svgEl('rect', { width: 100, height: 100, class: 't6' }));
      build(s);
      li.appendChild(s);
      li.appendChild(document.createTextNode(text));
      ul.appendChild(li);
    };
    data.terrains.forEach((name, i) => swatch('t' + i, name));
    swatch('bg', 'keine Region');
    swatch('o', 'ohne aktuelle Details');
    const use = (id, x, cls) => svgEl('use', { href: '#' + id, x: x, y: 20, width: 60, height: 60, class: cls,
      stroke: '#000', 'stroke-width': 1, 'paint-order': 'stroke' });
    icon((s) => s.appendChild(svgEl('path', { d: 'M4 4h92v92h-92z', fill: 'none', stroke: getComputedStyle($('marks')).stroke,
      'stroke-width': 8 })), 'markiert');
    icon((s) => s.appendChild(svgEl('circle', { cx: 50, cy: 50, r: 14, fill: getComputedStyle($('dots')).fill,
      stroke: '#000', 'stroke-width': 5 })), 'eigene Einheiten');
    icon((s) => s.appendChild(use('i-castle', 20, 'k-own')), 'eigene Burg');
    icon((s) => s.appendChild(use('i-castle', 20, 'k-foreign')), 'fremde Burg');
    icon((s) => s.appendChild(use('i-ship', 20, 'k-own')), 'eigenes Schiff');
    icon((s) => s.appendChild(use('i-ship', 20, 'k-foreign')), 'fremdes Schiff');
    icon((s) => s.appendChild(use('i-castle', 20, 'k-both')), 'eigen und fremd');
    $('legend').appendChild(ul);
    if (window.innerWidth > 700) $('legend').open = true;
  }

  // ---------------------------------------------------------------- start

  legend();
  fit();
  if (byPos.has(key(data.start[0], data.start[1]))) select(data.start[0], data.start[1]);
  else showHint();
  draw();
  performance.mark('quarn-ready');
  document.documentElement.dataset.ready = 'true';
})();
