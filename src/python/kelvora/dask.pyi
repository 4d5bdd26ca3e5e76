# Type stubs of kelvora.dask.
from typing import Any, Iterable, Sequence, Union

import numpy as np
import numpy.typing as npt

from . import Building, Option, PathLike, Record, Result

def ida(
    client: Any,
    building: Building,
    suite_path_or_records: Union[PathLike, Iterable[Record]],
    im_levels: Union[str, tuple[float, float, float], Sequence[float], npt.NDArray[np.float64]],
    **options: Option,
) -> Result: ...
