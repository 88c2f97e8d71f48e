' IndexForm: the index of the working category view, one entry per record in the order of its
' indexing string. Its place and size come from the global settings.
Begin Form IndexForm
   Caption     = "Index"
   BorderStyle = 2
   MaxButton   = False
   Left        = 4845
   Top         = 4005
   Width       = 4065
   Height      = 3150
   Begin RededuList3D Index
      Sorted      = True
      Left        = 0
      Top         = 0
      Width       = 4000
      Height      = 3000
   End
End
