// A small client of the W3C WebDriver protocol (WebKit's WebKitWebDriver) that offers the few calls of a
// puppeteer page the browser tests use: goto, reload, evaluate, waitForFunction, screenshot, the mouse
// and the viewport.
import fs from 'node:fs';

export class WebDriverPage {
  #session;
  #size = { width: 0, height: 0 };

  constructor(session) {
    this.#session = session;
    this.mouse = { click: (x, y) => this.#press('mouse', x, y) };
  }

  // Opens a session of the driver at address (http://127.0.0.1:port) with the capabilities.
  static async open(address, capabilities) {
    const answer = await call('POST', `${address}/session`, { capabilities: { alwaysMatch: capabilities } });
    return new WebDriverPage(`${address}/session/${answer.sessionId}`);
  }

  async close() {
    await call('DELETE', this.#session);
  }

  // The window is sized so that its page gets the CSS pixels asked for: the browser's own bars take
  // the rest. A window has a least width of its own.
  async setViewport({ width, height }) {
    let inner = [];
    for (let tries = 0; tries < 3; ++tries) {
      inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height) {
        this.#size = { width, height };
        return;
      }
      const outer = await call('GET', `${this.#session}/window/rect`);
      await call('POST', `${this.#session}/window/rect`,
        { width: outer.width + width - inner[0], height: outer.height + height - inner[1] });
    }
    throw new Error(`the window's page is ${inner[0]} × ${inner[1]}, not ${width} × ${height}`);
  }

  viewport() {
    return this.#size;
  }

  async goto(url) {
    await call('POST', `${this.#session}/url`, { url });
  }

  async reload() {
    await call('POST', `${this.#session}/refresh`);
  }

  // Runs the function in the page with the arguments (JSON values); its result, awaited.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(...Array.from(arguments).slice(0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const answer = await call('POST', `${this.#session}/execute/async`, { script, args });
    if (answer.error)
      throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }

  async waitForFunction(fn, { timeout }, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value)
        return value;
      if (Date.now() > deadline)
        throw new Error(`waiting for ${fn} failed: ${timeout} ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  // The viewport's picture as PNG bytes, written to path when given.
  async screenshot({ path } = {}) {
    const picture = Buffer.from(await call('GET', `${this.#session}/screenshot`), 'base64');
    if (path)
      fs.writeFileSync(path, picture);
    return picture;
  }

  async #press(pointerType, x, y) {
    const actions = [{ type: 'pointer', id: pointerType, parameters: { pointerType }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }];
    await call('POST', `${this.#session}/actions`, { actions });
  }
}

async function call(method, url, body) {
  const response = await fetch(url, {
    method, headers: { 'Content-Type': 'application/json' }, body: method === 'POST' ? JSON.stringify(body ?? {}) : undefined,
  });
  const answer = await response.json();
  if (!response.ok)
    throw new Error(`WebDriver ${method} ${new URL(url).pathname}: ${answer.value?.error}: ${answer.value?.message}`);
  return answer.value;
}
