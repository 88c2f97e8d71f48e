Begin Form SourceForm
   Caption     = "ZYR Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 5655
   Height      = 2475
   Begin Label Prompt
      BackColor = &H8000000F&
      Left   = 300
      Top    = 270
      Width  = 4900
      Height = 450
   End
   Begin TextBox Directory
      Left   = 300
      Top    = 840
      Width  = 4900
      Height = 315
   End
   Begin CommandButton OkButton
      Caption = "&Ok"
      Default = True
      Left    = 2890
      Top     = 1440
      Width   = 1125
      Height  = 345
   End
   Begin CommandButton CancelButton
      Caption = "&Cancel"
      Cancel  = True
      Left    = 4075
      Top     = 1440
      Width   = 1125
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 5655
      Height      = 2055
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
