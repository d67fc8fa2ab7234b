// The web build played as a new player plays it, in each browser engine (engines.js): the first page
// against the native program's, pages turned by a click and by a touch, the sound started by the first
// gesture, the stage, the store back on a reload, the installed app playing offline, and no error on the
// page. ORVANTA_WEB_ENGINES=firefox,webkit picks some of them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  clickMiddle, clickToTheStage, compare, fixture, looksLikeTheStage, openGame, pageErrors, patience, playTurns,
  serveSite, shoot, stopServing, useLab, waitForTurns,
} from './harness.js';
import { launchChromium, launchFirefox, launchWebKit, startDesktop } from './engines.js';

// holdsSound: the audio context waits for the page's first gesture. Puppeteer's WebDriver BiDi
// evaluations come with a user activation, which Firefox takes as that gesture: there the held sound is
// seen on a page of its own, through its console, before anything is evaluated in it.
const engines = [
  // Headless Chromium's audio runs before any gesture.
  { name: 'chromium', launch: launchChromium, touches: true },
  // Headful on the virtual display: Mesa's llvmpipe draws its WebGL.
  { name: 'firefox', launch: launchFirefox, desktop: true, touches: true, holdsSound: true, evaluationsActivate: true },
  // WebKitGTK has no touch events: its driver hands a touch pointer's actions to the page as a mouse's.
  { name: 'webkit', launch: launchWebKit, desktop: true, touches: false, holdsSound: true },
];
// How far the first page may be from the native one, as compare measures it (0 to 255). Measured at
// 450 × 800: mean 2.4 and blocks 0.2 to 0.3 in each engine, their software rasterisers alike.
const firstPageTolerance = { mean: 8, blocks: 4 };
const chosen = process.env.ORVANTA_WEB_ENGINES?.split(',');

// A phone's portrait box (9:16, as wide as WebKitGTK's window can be narrow), a touch screen where the
// engine takes touches.
const size = { width: 450, height: 800 };

function soundState(page) {
  return page.evaluate(() => Module.SDL2?.audioContext?.state);
}

async function tap(page) {
  const { width, height } = page.viewport();
  await page.touchscreen.tap(width / 2, height / 2);
}

// Put in a page before it runs: the audio context's states and the game's 60th turn, told on the console.
function tellSoundStates() {
  const Context = window.AudioContext;
  window.AudioContext = function (...args) {
    const context = new Context(...args);
    console.log(`orvanta-test: sound ${context.state}`);
    context.addEventListener('statechange', () => console.log(`orvanta-test: sound ${context.state}`));
    return context;
  };
  window.AudioContext.prototype = Context.prototype;
  const watch = setInterval(() => {
    if (window.Module?.orvantaTurns >= 60) {
      console.log('orvanta-test: turn 60');
      clearInterval(watch);
    }
  }, 50);
}

async function waitForLine(lines, line) {
  const deadline = Date.now() + patience;
  while (!lines.includes(line)) {
    assert.ok(Date.now() < deadline, `the page never said "${line}": ${lines.slice(-5)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The cases, in the order a player meets them, on one page; a case may need what an engine cannot do.
const cases = [
  {
    name: 'the first page is the native program\'s',
    run: async ({ engine, page }, t) => {
      await playTurns(page, 90);
      const shown = await compare(await shoot(page, `${engine.name}-prologue`), fixture('prologue_first_page'));
      t.diagnostic(`against the native first page: ${JSON.stringify(shown)}`);
      assert.ok(shown.mean < firstPageTolerance.mean && shown.blocks < firstPageTolerance.blocks,
        `the first page differs from the native one: ${JSON.stringify(shown)}`);
    },
  },
  ...['touch', 'click'].map((gesture) => ({
    name: `a ${gesture} turns the page, waiting does not, and the sound runs after it`,
    skip: (engine) => gesture === 'touch' && !engine.touches && 'the engine has no touch events',
    run: async (played, t) => {
      const { engine, page } = played;
      const first = !played.gestured;
      played.gestured = true;
      const held = await soundState(page);
      t.diagnostic(`the sound before the ${gesture}: ${held}`);
      const before = await shoot(page, `${engine.name}-page`);
      await playTurns(page, 30);
      const waited = await compare(before, await shoot(page, `${engine.name}-page-waited`));
      await (gesture === 'touch' ? tap(page) : clickMiddle(page));
      await playTurns(page, 60);
      const turned = await compare(before, await shoot(page, `${engine.name}-page-turned`));
      assert.ok(waited.mean < 1, `the page changed without a ${gesture}: ${JSON.stringify(waited)}`);
      assert.ok(turned.mean > 5 * Math.max(waited.mean, 1), `the ${gesture} did not turn the page: ${JSON.stringify(turned)}`);
      if (first && engine.holdsSound && !engine.evaluationsActivate)
        assert.equal(held, 'suspended', 'the sound did not wait for the first gesture');
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: patience })
        .catch(async () => assert.fail(`after the ${gesture} the sound is ${await soundState(page)}`));
    },
  })),
  {
    name: 'the sound waits for the first touch, as the page tells before anything is evaluated in it',
    skip: (engine) => (!engine.holdsSound && 'the engine plays the sound before any gesture') ||
      (!engine.evaluationsActivate && 'the first gesture\'s case sees the held sound'),
    run: async ({ browser, server }, t) => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      const lines = [];
      page.on('console', (message) => lines.push(message.text()));
      await page.evaluateOnNewDocument(tellSoundStates);
      await page.setViewport(size);
      await page.goto(`${server.origin}/index.html?seed=7`);
      await waitForLine(lines, 'orvanta-test: turn 60');
      const touchedAt = lines.length;
      await tap(page);
      await waitForLine(lines, 'orvanta-test: sound running');
      t.diagnostic(lines.filter((line) => line.startsWith('orvanta-test')).join('; '));
      assert.ok(!lines.slice(0, touchedAt).includes('orvanta-test: sound running'), 'the sound started before the touch');
      await context.close();
    },
  },
  {
    name: 'clicks reach the stage',
    run: async ({ engine, page }, t) => {
      const clicks = await clickToTheStage(page, `${engine.name}-stage`);
      assert.ok(clicks > 0, 'the stage never showed');
      t.diagnostic(`the stage after ${clicks} more clicks`);
    },
  },
  {
    name: 'a reload opens on the stage: the store came back from IndexedDB',
    run: async ({ engine, page }) => {
      await page.waitForFunction(() => Module.orvantaSaves > 0 && !Module.orvantaSaving, { timeout: patience });
      await page.reload();
      await waitForTurns(page, 60);
      const verdict = await looksLikeTheStage(await shoot(page, `${engine.name}-stage-reloaded`));
      assert.ok(verdict.stage, `the reload did not open on the stage: ${JSON.stringify(verdict.distances)}`);
    },
  },
  {
    name: 'the page is an installable app that plays offline',
    run: async ({ engine, page, server }, t) => {
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const found = await (await fetch(link.href)).json();
        const icons = await Promise.all(found.icons.map(async (icon) => {
          const answer = await fetch(new URL(icon.src, link.href));
          const bitmap = await createImageBitmap(await answer.blob());
          return `${bitmap.width}x${bitmap.height}`;
        }));
        return { ...found, loaded: icons };
      });
      assert.equal(manifest.display, 'standalone');
      assert.equal(manifest.orientation, 'portrait');
      assert.ok(manifest.name && manifest.short_name);
      assert.deepEqual(manifest.loaded, manifest.icons.map((icon) => icon.sizes));
      assert.ok(manifest.loaded.includes('192x192') && manifest.loaded.includes('512x512'));
      assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'no maskable icon');

      const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        return Promise.all(names.map(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname)));
      });
      assert.equal(cached.length, 1);
      for (const file of ['/index.html', '/index.js', '/index.wasm', '/index.data'])
        assert.ok(cached[0].includes(file), `${file} is not kept offline: ${cached[0]}`);

      // No server any more: the second visit comes from the service worker's copy.
      await stopServing(server);
      await page.reload();
      await waitForTurns(page, 30);
      t.diagnostic(`offline, first frame ${Math.round(await page.evaluate(() => Module.orvantaFirstTurnTime))} ms after the navigation`);
      const shown = await looksLikeTheStage(await shoot(page, `${engine.name}-offline`));
      assert.ok(shown.stage, `offline, the page does not show the game's stage: ${JSON.stringify(shown.distances)}`);
    },
  },
  {
    name: 'no error on the page',
    run: async ({ page }) => {
      assert.deepEqual(await pageErrors(page), []);
    },
  },
];

for (const engine of engines.filter((one) => !chosen || chosen.includes(one.name))) {
  describe(engine.name, () => {
    const played = {};
    let desktop;
    let browser;
    before(async () => {
      desktop = engine.desktop ? await startDesktop() : null;
      browser = await engine.launch(desktop);
      played.engine = engine;
      played.browser = browser;
      played.server = await serveSite();
      played.page = await browser.newPage();
      useLab(played.page);
      await openGame(played.page, played.server.origin, { ...size, mobile: engine.name === 'chromium' }, '?seed=7');
    });
    after(async () => {
      await browser?.close();
      await desktop?.stop();
      if (played.server?.listening)
        await stopServing(played.server);
    });
    for (const one of cases)
      test(one.name, { skip: one.skip?.(engine) }, (t) => one.run(played, t));
  });
}
