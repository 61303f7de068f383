// The "Plotter SVG" dialog: the painting on a sheet of paper as strokes of one pen per
// colour, at a printed width or a resolution or filling the sheet, for a pen of a width.
// Its choices become the renderer's plotter options, so the file is the one
// `gridora-cli --plot-svg` writes with the same options, byte for byte, and a refusal is
// the renderer's, word for word.

const $ = (selector) => document.querySelector(selector);

// The renderer's plotter options for the dialog's choices.
export function plotOptions() {
  const size = $('#plot-size').value;
  const options = ['--paper', $('#plot-paper').value];
  if (size === 'width') options.push('--width-mm', $('#plot-width').value.trim());
  if (size === 'dpi') options.push('--dpi', $('#plot-dpi').value.trim());
  options.push('--margin', $('#plot-margin').value.trim(), '--pen', $('#plot-pen').value.trim());
  return options;
}

// Shows only the size field the chosen size uses.
function showFields() {
  const size = $('#plot-size').value;
  for (const [id, on] of Object.entries({ 'plot-width': size === 'width', 'plot-dpi': size === 'dpi' })) {
    $(`#${id}`).hidden = !on;
    $(`label[for="${id}"]`).hidden = !on;
  }
}

// `download(format, plotOptions)` saves the file and says why when it cannot.
export function wirePlot(download) {
  const dialog = $('#plot-dialog');
  // The papers are the print dialog's.
  $('#plot-paper').replaceChildren(...[...$('#print-paper').options].map((option) => option.cloneNode(true)));
  $('#plot').addEventListener('click', () => {
    $('#plot-message').textContent = '';
    showFields();
    dialog.showModal();
  });
  $('#plot-size').addEventListener('change', showFields);
  $('#plot-form').addEventListener('submit', async (event) => {
    if (event.submitter?.value !== 'save') return;
    event.preventDefault();
    $('#plot-message').textContent = '';
    if (await download('plot-svg', plotOptions())) dialog.close();
  });
}
